#include <QtQml/qqmlextensionplugin.h>
#include <QQmlEngine>
#include <QtQuickTest>

#include "designer_fixture.h"
#include "mac_store_fixture.h"
#include "gif_service_fixture.h"
#include "inspector_fixture.h"
#include "store_fixture.h"

using namespace Qt::StringLiterals;

// The module is a static plugin linked into the test.
Q_IMPORT_QML_PLUGIN(CorvantaPlugin)

class Setup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() {
        qmlRegisterType<corvanta::test::StoreFixture>("CorvantaTest", 1, 0, "StoreFixture");
        qmlRegisterType<corvanta::test::DesignerFixture>("CorvantaTest", 1, 0, "DesignerFixture");
        qmlRegisterType<corvanta::test::MacStoreFixture>("CorvantaTest", 1, 0, "MacStoreFixture");
        qmlRegisterType<corvanta::test::InspectorFixture>("CorvantaTest", 1, 0, "InspectorFixture");
        qmlRegisterType<corvanta::test::GifServiceFixture>("CorvantaTest", 1, 0, "GifServiceFixture");
    }
    void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath(u"qrc:/"_s); }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_qml_ui, Setup)
#include "tst_qml_ui.moc"
