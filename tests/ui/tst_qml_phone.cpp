#include <QtQml/qqmlextensionplugin.h>
#include <QQmlEngine>
#include <QtQuickTest>

#include "input_method_driver.h"
#include "phone_pairing_fixture.h"
#include "remote_input_recorder.h"

using namespace Qt::StringLiterals;

// The module is a static plugin linked into the test.
Q_IMPORT_QML_PLUGIN(CorvantaPlugin)

class Setup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() {
        qmlRegisterType<corvanta::test::PhonePairingFixture>("CorvantaTest", 1, 0, "PhonePairingFixture");
        qmlRegisterType<corvanta::test::RemoteInputRecorder>("CorvantaTest", 1, 0, "RemoteInputRecorder");
        qmlRegisterType<corvanta::test::InputMethodDriver>("CorvantaTest", 1, 0, "InputMethodDriver");
    }
    void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath(u"qrc:/"_s); }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_qml_phone, Setup)
#include "tst_qml_phone.moc"
