#include <QtQml/qqmlextensionplugin.h>
#include <QQmlEngine>
#include <QtQuickTest>

#include "phone_shell_fixture.h"

using namespace Qt::StringLiterals;

// The module is a static plugin linked into the test.
Q_IMPORT_QML_PLUGIN(CorvantaPlugin)

class Setup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() {
        qmlRegisterType<PhoneShellFixture>("CorvantaTest", 1, 0, "PhoneShellFixture");
    }
    void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath(u"qrc:/"_s); }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_phone_shell, Setup)
#include "tst_phone_shell.moc"
