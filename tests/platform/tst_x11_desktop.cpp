// The X11 desktop pieces on a virtual display with a window manager: pointer moves, clicks, the
// wheel, keys and Unicode text through XTest, the foreground application, and showing the desktop.
#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QFileInfo>
#include <QTest>

#include "platform/linux/linux_input_injector.h"
#include "platform/linux/linux_system_readings.h"
#include "platform/linux/window_manager_sync.h"
#include "platform/linux/x11_desktop_input.h"
#include "platform/linux/x11_properties.h"
#include "platform/linux/xtest_keyboard.h"
#include "support/test_registry.h"
#include "support/x11_key_recorder.h"
#include "support/x11_session.h"

using namespace corvanta::platform;

namespace {

constexpr quint32 kMove = 0x0001;
constexpr quint32 kLeftDown = 0x0002;
constexpr quint32 kLeftUp = 0x0004;
constexpr quint32 kWheel = 0x0800;

QList<unsigned int> buttons(const QList<XEvent>& events) {
    QList<unsigned int> pressed;
    for (const XEvent& event : events) {
        if (event.type == ButtonPress) pressed.append(event.xbutton.button);
    }
    return pressed;
}

}  // namespace

class TstX11Desktop : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_session = std::make_unique<X11Session>();
        if (!m_session->problem().isEmpty()) QSKIP(m_session->problem().constData());
    }
    void cleanup() { m_session.reset(); }

    void movesAndClicksLandWhereThePointerIs() {
        X11Session& x = *m_session;
        const Window window =
            x.inputWindow(QStringLiteral("Pointer target"), QCoreApplication::applicationPid());
        QVERIFY(x.activate(window));

        // Absolute positions map through the shared display's rectangle; fractions outside stop at its edge.
        const QRect shared(640, 0, 640, 720);
        XTestKeyboard keys;
        X11DesktopInput input(keys, [shared] { return std::optional<QRect>(shared); });
        const struct {
            double x, y;
            QPoint expected;
        } cases[] = {{0.25, 0.75, {800, 540}}, {0, 0, {640, 0}}, {1, 1, {1279, 719}}, {-3, 7, {640, 719}}};
        for (const auto& c : cases) {
            input.moveTo(c.x, c.y);
            QTRY_COMPARE(x.pointer(), c.expected);
        }

        // Relative moves go from where the pointer is.
        LinuxInputInjector injector;
        input.moveTo(0.5, 0.5);
        QTRY_COMPARE(x.pointer(), QPoint(960, 360));
        injector.mouseEvent(kMove, quint32(-40), 25, 0, 0);
        QTRY_COMPARE(x.pointer(), QPoint(920, 385));

        // A click on the window arrives there, at the place asked for, with the button asked for.
        X11DesktopInput wholeScreen(keys, [] { return std::optional<QRect>(); });
        const QPoint middle = x.middleOf(window);
        const auto pressesAfter = [&](auto&& act) {
            x.events(window, ButtonPressMask);
            act();
            QList<XEvent> presses;
            const bool arrived = QTest::qWaitFor(
                [&] { return !(presses += x.events(window, ButtonPressMask)).isEmpty(); }, 5000);
            Q_UNUSED(arrived);  // the caller compares what came
            return presses;
        };
        for (const int button : {0, 1}) {
            const QList<XEvent> presses =
                pressesAfter([&] { wholeScreen.click(button, middle.x() / 1280.0, middle.y() / 720.0); });
            QCOMPARE(presses.size(), 1);
            QCOMPARE(presses.first().xbutton.button, button == 1 ? 3u : 1u);
            QCOMPARE(QPoint(presses.first().xbutton.x_root, presses.first().xbutton.y_root), middle);
        }
        const QList<XEvent> presses = pressesAfter([&] {
            injector.mouseEvent(kLeftDown, 0, 0, 0, 0);
            injector.mouseEvent(kLeftUp, 0, 0, 0, 0);
        });
        QCOMPARE(buttons(presses), QList<unsigned int>{1});
    }

    void wheelTurnsKeepTheirFractions() {
        X11Session& x = *m_session;
        const Window window =
            x.inputWindow(QStringLiteral("Wheel target"), QCoreApplication::applicationPid());
        QVERIFY(x.activate(window));
        XTestKeyboard keys;
        X11DesktopInput input(keys, [] { return std::optional<QRect>(); });
        const QPoint middle = x.middleOf(window);
        input.moveTo(middle.x() / 1280.0, middle.y() / 720.0);
        QTRY_COMPARE(x.pointer(), middle);

        // Half a notch does nothing yet; the next half completes one (direction against the phone's).
        // Events are gathered across the retries, since reading them takes them off the queue.
        QList<XEvent> seen;
        const auto pressed = [&] {
            seen += x.events(window, ButtonPressMask);
            return buttons(seen);
        };
        LinuxInputInjector injector;
        injector.mouseEvent(kWheel, 0, 0, 60, 0);
        QTest::qWait(100);
        QCOMPARE(pressed(), QList<unsigned int>{});
        injector.mouseEvent(kWheel, 0, 0, 60, 0);
        injector.mouseEvent(kWheel, 0, 0, quint32(-240), 0);
        QTRY_COMPARE(pressed(), (QList<unsigned int>{4, 5, 5}));

        // The phone's 0.5 is 1.5 notches down: one now, and the half makes the next 0.5 two.
        seen.clear();
        input.scroll(0, 0.5);
        QTRY_COMPARE(pressed(), QList<unsigned int>{5});
        input.scroll(0, 0.5);
        QTRY_COMPARE(pressed(), (QList<unsigned int>{5, 5, 5}));
        seen.clear();
        input.scroll(0, -1);
        QTRY_COMPARE(pressed(), (QList<unsigned int>{4, 4, 4}));
    }

    void keysAndUnicodeTextReachTheFocusedWindow() {
        X11Session& x = *m_session;
        X11KeyRecorder recorder(x);
        QVERIFY(recorder.focused);

        XTestKeyboard keys;
        QCOMPARE(keys.pressKey(QStringLiteral("a"), {DesktopKeys::Modifier::shift}), std::nullopt);
        QCOMPARE(keys.pressKey(QStringLiteral("Return"), {}), std::nullopt);
        QCOMPARE(keys.pressKey(QStringLiteral("NoSuchKeyName"), {}),
                 std::optional<QString>(QStringLiteral("Unsupported key: NoSuchKeyName")));
        const QString text = QStringLiteral("Hé ünd Ω 日本 👋 a~\n");
        bool done = false;
        std::optional<QString> problem = QStringLiteral("not finished");
        QCoro::connect(keys.typeText(text), this, [&](std::optional<QString> result) {
            problem = result;
            done = true;
        });
        QTRY_VERIFY(done);
        QCOMPARE(problem, std::nullopt);
        QTRY_COMPARE(recorder.text, QStringLiteral("A\n") + text);

        // The trackpad's named keys go the same way.
        LinuxInputInjector injector;
        injector.keybdEvent(0x2E, 0, 0, 0);
        injector.keybdEvent(0x2E, 0, 2, 0);
        QTRY_COMPARE(recorder.text, QStringLiteral("A\n") + text + QStringLiteral("<Delete>"));
    }

    void foregroundAppIsTheActiveWindowsProcess() {
        X11Session& x = *m_session;
        LinuxSystemReadings readings;
        const Window window = x.inputWindow(QStringLiteral("Foreground"), QCoreApplication::applicationPid());
        QVERIFY(x.activate(window));
        QCOMPARE(readings.foregroundApp(),
                 std::optional<QString>(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));

        // A window whose process is gone names nothing.
        const Window orphan = x.inputWindow(QStringLiteral("Orphan"), 0x3FFFFFFF);
        QVERIFY(x.activate(orphan));
        QCOMPARE(readings.foregroundApp(), std::nullopt);

        // Its window class still names it, as for a sandbox's windows and those that give no pid.
        XClassHint hint{const_cast<char*>("xterm"), const_cast<char*>("XTerm")};
        XSetClassHint(x.display, orphan, &hint);
        XSync(x.display, False);
        QCOMPARE(readings.foregroundAppNames(), QStringList{QStringLiteral("XTerm")});
        QCOMPARE(readings.foregroundApp(), std::optional<QString>(QStringLiteral("XTerm")));
    }

    void showDesktopTogglesTheWindowManagersState() {
        X11Session& x = *m_session;
        const Atom showing = XInternAtom(x.display, "_NET_SHOWING_DESKTOP", False);
        const auto state = [&] {
            Atom type = None;
            int format = 0;
            unsigned long count = 0, remaining = 0;
            unsigned char* data = nullptr;
            long value = -1;
            if (XGetWindowProperty(x.display, DefaultRootWindow(x.display), showing, 0, 1, False, XA_CARDINAL,
                                   &type, &format, &count, &remaining, &data) == Success &&
                data && count == 1)
                value = *reinterpret_cast<long*>(data);
            if (data) XFree(data);
            return value;
        };
        // With a window to hide, as the window manager only shows the desktop over something.
        QVERIFY(x.activate(x.inputWindow(QStringLiteral("Hidden"), QCoreApplication::applicationPid())));
        XTestKeyboard keys;
        QCOMPARE(keys.toggleShowDesktop(), std::nullopt);
        QTRY_COMPARE(state(), 1L);
        QCOMPARE(keys.toggleShowDesktop(), std::nullopt);
        QTRY_COMPARE(state(), 0L);
    }

    // Alt+Tab starts the window manager's switcher, which ends when Alt is let go; a release that
    // reaches the server before the switcher has taken the keyboard would leave it open for good.
    void switcherHotkeysEndTheirSwitch() {
        X11Session& x = *m_session;
        const Window first = x.inputWindow(QStringLiteral("First"), QCoreApplication::applicationPid());
        const Window second = x.inputWindow(QStringLiteral("Second"), QCoreApplication::applicationPid());
        QVERIFY(x.activate(second));
        const auto keyboardFree = [&] {
            const int grabbed = XGrabKeyboard(x.display, DefaultRootWindow(x.display), False, GrabModeAsync,
                                              GrabModeAsync, CurrentTime);
            if (grabbed == GrabSuccess) XUngrabKeyboard(x.display, CurrentTime);
            XSync(x.display, False);
            return grabbed == GrabSuccess;
        };
        // The window manager answers the round trip the release waits for.
        QVERIFY(syncWithWindowManager(x.display));
        const Atom active = XInternAtom(x.display, "_NET_ACTIVE_WINDOW", False);
        XTestKeyboard keys;
        for (const Window expected : {first, second, first}) {
            QCOMPARE(keys.pressKey(QStringLiteral("Tab"), {DesktopKeys::Modifier::alt}), std::nullopt);
            // The switch is made when Alt goes up, and the keyboard is free again.
            QTRY_COMPARE(cardinalProperty(x.display, DefaultRootWindow(x.display), active),
                         std::optional<unsigned long>(expected));
            QVERIFY2(keyboardFree(), "the window manager still holds the keyboard");
        }
    }

    void withoutX11EverythingSaysSoAndDoesNothing() {
        m_session.reset();
        qputenv("XDG_SESSION_TYPE", "wayland");
        XTestKeyboard keys;
        const std::optional<QString> problem = keys.pressKey(QStringLiteral("a"), {});
        QVERIFY(problem &&
                problem->startsWith(QStringLiteral("Screen sharing and remote input need an X11 session")));
        LinuxInputInjector injector;
        injector.mouseEvent(kMove, 1, 1, 0, 0);  // no display: nothing happens, nothing crashes
        LinuxSystemReadings readings;
        QCOMPARE(readings.foregroundApp(), std::nullopt);
        qunsetenv("XDG_SESSION_TYPE");
    }

private:
    std::unique_ptr<X11Session> m_session;
};

CORVANTA_TEST_GUILESS_MAIN(TstX11Desktop)
#include "tst_x11_desktop.moc"
