#include <QApplication>
#include <QEventLoop>
#include <QMenu>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "core/app_store.h"
#include "corvanta_app.h"
#include "platform/fake/fake_prefs_store.h"
#include "platform/fake/fake_secret_protector.h"
#include "platform/fake/recording_device.h"
#include "platform_services.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace Qt::StringLiterals;

namespace {

PlatformServices fakePlatform() {
    PlatformServices platform;
    platform.prefs = std::make_unique<platform::FakePrefsStore>();
    platform.secrets = std::make_unique<platform::FakeSecretProtector>();
    platform.haptics = std::make_unique<platform::RecordingHaptics>();
    platform.clickSound = std::make_unique<platform::RecordingClickSound>();
    platform.orientation = std::make_unique<platform::RecordingOrientationLock>();
    platform.reviewPrompt = std::make_unique<platform::RecordingReviewPrompt>();
    return platform;
}

// Searches the visual tree: items made by a Loader are its visual children, not its QObject children.
QQuickItem* findItem(QQuickItem* item, const QString& name) {
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findItem(child, name)) return found;
    }
    return nullptr;
}

QQuickItem* face(QQuickWindow* window, const char* name) {
    return findItem(window->contentItem(), QString::fromLatin1(name));
}

}  // namespace

class TestCorvantaApp : public QObject {
    Q_OBJECT

private slots:
    void windowShowsLoadingThenReadyFace_data() {
        QTest::addColumn<bool>("isMac");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("minimumSize");
        QTest::addColumn<QString>("readyFace");
        // The companion is sized for the screen it opens on (the test screen is small).
        QTest::newRow("companion") << true << QSize() << QSize() << u"macShell"_s;
        // The phone role is phone-shaped and resizable.
        QTest::newRow("phone") << false << QSize(390, 844) << QSize(320, 480) << u"phoneShell"_s;
    }
    void windowShowsLoadingThenReadyFace() {
        QFETCH(bool, isMac);
        QFETCH(QSize, size);
        QFETCH(QSize, minimumSize);
        QFETCH(QString, readyFace);
        PlatformServices platform = fakePlatform();
        CorvantaApp app(isMac, platform);
        app.show();
        QQuickWindow* window = app.window();
        QVERIFY(window);
        QCOMPARE(window->title(), u"Corvanta"_s);
        QVERIFY(face(window, "loadingFace"));  // the store loads on the next turn of the event loop

        QTRY_VERIFY(window->isVisible());
        if (size.isValid()) {
            QCOMPARE(window->size(), size);
            QCOMPARE(window->minimumSize(), minimumSize);
        } else {
            const QSize available = window->screen()->availableGeometry().size();
            QCOMPARE(window->minimumSize(), QSize(900, 720).boundedTo(available));
            QCOMPARE(window->size(), window->size().expandedTo(window->minimumSize()));
            QCOMPARE(window->size(), window->size().boundedTo(available));
        }
        QTRY_VERIFY(face(window, readyFace.toLatin1().constData()));
        QVERIFY(app.store().ready());
        QCOMPARE(app.store().isMac(), isMac);
    }

    void closingTheCompanionWindowShutsDownInOrder() {
        PlatformServices platform = fakePlatform();
        auto* prefs = static_cast<platform::FakePrefsStore*>(platform.prefs.get());
        CorvantaApp app(true, platform);
        app.show();
        QTRY_VERIFY(app.store().ready());
        QTRY_VERIFY(app.window()->isVisible());

        app.store().renameDeck(app.store().decks().first().id, u"Renamed"_s);  // save still pending
        QEventLoop loop;
        QTimer::singleShot(5000, &loop, [&] { loop.exit(99); });
        QVERIFY(!app.window()->close());  // prevent-close: the close event starts the shutdown instead
        QVERIFY(!app.window()->isVisible());  // the window goes at once; the shutdown goes on unseen
        QCOMPARE(loop.exec(), 0);
        QCOMPARE(app.store().connectionState(), u"offline"_s);
        QVERIFY(prefs->readString(u"corvanta.v1"_s)->contains(u"Renamed"_s));
    }

    void trayMenuShowsAndQuits() {
        PlatformServices platform = fakePlatform();
        CorvantaApp app(true, platform);
        QMenu* menu = app.trayMenu();
        QVERIFY(menu);
        const QList<QAction*> items = menu->actions();
        QCOMPARE(items.size(), 4);
        QCOMPARE(items[0]->text(), u"\U0001F534 Not connected"_s);
        QVERIFY(!items[0]->isEnabled());
        QVERIFY(items[1]->isSeparator());
        QCOMPARE(items[2]->text(), u"Show Corvanta"_s);
        QVERIFY(items[2]->isEnabled());
        QCOMPARE(items[3]->text(), u"Quit Corvanta"_s);
        QVERIFY(items[3]->isEnabled());

        app.show();
        QTRY_VERIFY(app.window()->isVisible());
        QTRY_VERIFY(app.store().ready());
        app.window()->setWindowStates(Qt::WindowMinimized);
        items[2]->trigger();
        QVERIFY(!(app.window()->windowStates() & Qt::WindowMinimized));
        QVERIFY(app.window()->isVisible());

        // The status line follows the connection: the phone connected now, then "Not connected" again.
        Device phone;
        phone.id = u"d1"_s;
        phone.name = u"Pixel"_s;
        app.store().replaceDevices({phone});
        app.store().session().connectionState = u"connected"_s;
        app.store().session().connectedDeviceIds = {u"d1"_s};
        app.store().notifyListeners();
        QCOMPARE(items[0]->text(), u"\U0001F7E2 Pixel connected"_s);
        QVERIFY(!items[0]->isEnabled());
        app.store().session().connectionState = u"offline"_s;
        app.store().session().connectedDeviceIds.clear();
        app.store().notifyListeners();
        QCOMPARE(items[0]->text(), u"\U0001F534 Not connected"_s);

        // Quitting takes the orderly shutdown (its exit is covered by the window-close case: once the
        // application has been told to exit, nested event loops no longer run here).
        items[3]->trigger();
        QTRY_COMPARE(app.store().connectionState(), u"offline"_s);
    }

    void phoneWindowClosesNormally() {
        PlatformServices platform = fakePlatform();
        CorvantaApp app(false, platform);
        app.show();
        QTRY_VERIFY(app.window()->isVisible());
        QVERIFY(app.window()->close());
        QVERIFY(!app.window()->isVisible());
        QVERIFY(!app.tray());
        QVERIFY(!app.trayMenu());
    }
};

CORVANTA_TEST_MAIN(TestCorvantaApp)
#include "tst_corvanta_app.moc"
