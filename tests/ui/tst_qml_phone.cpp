#include <QtQml/qqmlextensionplugin.h>
#include <QQmlEngine>
#include <QtQuickTest>

#include "phone_pairing_fixture.h"

using namespace Qt::StringLiterals;

// The module is a static plugin linked into the test.
Q_IMPORT_QML_PLUGIN(CorvantaPlugin)

class Setup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() {
        qmlRegisterType<corvanta::test::PhonePairingFixture>("CorvantaTest", 1, 0, "PhonePairingFixture");
    }
    void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath(u"qrc:/"_s); }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_qml_phone, Setup)
#include "tst_qml_phone.moc"
