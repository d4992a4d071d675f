#include <tuple>

#include <QTest>

#include "expected_scripts.h"
#include "net/messages.h"
#include "platform/fake/fake_process_runner.h"
#include "platform/fake/recording_input_injector.h"
#include "platform/fake/recording_key_simulator.h"
#include "remote/trackpad_handler.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace Qt::StringLiterals;
using Injected = platform::RecordingInputInjector;

namespace corvanta::platform {
// Readable failure messages for the recorded calls.
char* toString(const RecordingInputInjector::Call& call) {
    const QString text = call.kind == RecordingInputInjector::Kind::mouse
                             ? u"mouse_event(%1, %2, %3, %4, %5)"_s.arg(call.flags)
                                   .arg(call.dx)
                                   .arg(call.dy)
                                   .arg(call.data)
                                   .arg(call.extraInfo)
                             : u"keybd_event(%1, %2, %3, %4)"_s.arg(call.virtualKey)
                                   .arg(call.scanCode)
                                   .arg(call.flags)
                                   .arg(call.extraInfo);
    return qstrdup(text.toUtf8().constData());
}
}  // namespace corvanta::platform

Q_DECLARE_METATYPE(net::RemoteInput)
Q_DECLARE_METATYPE(QList<net::RemoteInput>)
Q_DECLARE_METATYPE(QList<platform::RecordingInputInjector::Call>)

namespace {

net::RemoteInput message(const QString& type) {
    net::RemoteInput input;
    input.type = type;
    return input;
}

net::RemoteInput move(double dx, double dy) {
    net::RemoteInput input = message(u"remoteMoveRelative"_s);
    input.dx = dx;
    input.dy = dy;
    return input;
}

net::RemoteInput click(const QString& button) {
    net::RemoteInput input = message(u"remoteClickExt"_s);
    input.buttonName = button;
    return input;
}

net::RemoteInput scroll(double dx, double dy) {
    net::RemoteInput input = message(u"remoteScrollExt"_s);
    input.dx = dx;
    input.dy = dy;
    return input;
}

net::RemoteInput shortcut(const QString& name) {
    net::RemoteInput input = message(u"remoteShortcut"_s);
    input.shortcut = name;
    return input;
}

QStringList powerShell(const QString& script) {
    return {u"powershell"_s, u"-NoProfile"_s, u"-NonInteractive"_s, u"-Command"_s, script};
}

quint32 twosComplement(qint32 value) {
    return static_cast<quint32>(value);
}

struct Fixture {
    Injected injector;
    platform::RecordingKeySimulator keys;
    platform::FakeProcessRunner processes;
    qint64 now = 1000;
    remote::TrackpadHandler handler{injector, keys, processes, [this] { return now; }};

    // The pointer's travel and the wheel's turn over every injected call.
    std::tuple<qint32, qint32, qint32> totals() const {
        qint32 x = 0, y = 0, wheel = 0;
        for (const auto& call : injector.calls) {
            if (call.flags == 0x0001) {
                x += qint32(call.dx);
                y += qint32(call.dy);
            } else if (call.flags == 0x0800) {
                wheel += qint32(call.data);
            }
        }
        return {x, y, wheel};
    }

    // Each started program followed by its arguments.
    QList<QStringList> started() const {
        QList<QStringList> commands;
        for (const auto& call : processes.calls) commands.append(QStringList{call.program} + call.arguments);
        return commands;
    }
};

}  // namespace

class TestTrackpadHandler : public QObject {
    Q_OBJECT

private slots:
    void handle_data() {
        QTest::addColumn<net::RemoteInput>("input");
        QTest::addColumn<QList<Injected::Call>>("injected");
        QTest::addColumn<QList<int>>("keys");  // pressed and released through the key simulator
        QTest::addColumn<QList<QStringList>>("processes");

        const QList<int> noKeys;
        const QList<QStringList> noProcesses;
        const QList<Injected::Call> nothing;

        // Relative moves: truncated toward zero, doubled, negatives in two's complement.
        QTest::newRow("move 3.9, -2.2 by 6, -4")
            << move(3.9, -2.2) << QList{Injected::mouse(0x0001, 6, twosComplement(-4), 0)} << noKeys
            << noProcesses;
        QTest::newRow("move truncates toward zero, not down")
            << move(-0.9, 0.9) << QList{Injected::mouse(0x0001, 0, 0, 0)} << noKeys << noProcesses;
        QTest::newRow("move without dx and dy")
            << message(u"remoteMoveRelative"_s) << QList{Injected::mouse(0x0001, 0, 0, 0)} << noKeys
            << noProcesses;
        QTest::newRow("move beyond the 32-bit range stops at its ends")
            << move(1e12, -1e12) << QList{Injected::mouse(0x0001, 0x7FFFFFFF, 0x80000000, 0)} << noKeys
            << noProcesses;

        // Clicks where the pointer is.
        QTest::newRow("click without button is a left click")
            << message(u"remoteClickExt"_s)
            << QList{Injected::mouse(0x0002, 0, 0, 0), Injected::mouse(0x0004, 0, 0, 0)} << noKeys
            << noProcesses;
        QTest::newRow("right click") << click(u"right"_s)
                                     << QList{Injected::mouse(0x0008, 0, 0, 0),
                                              Injected::mouse(0x0010, 0, 0, 0)}
                                     << noKeys << noProcesses;
        QTest::newRow("any other button is the left one")
            << click(u"Right"_s) << QList{Injected::mouse(0x0002, 0, 0, 0), Injected::mouse(0x0004, 0, 0, 0)}
            << noKeys << noProcesses;

        // Wheel: dy truncated, 15 per unit; dx ignored.
        QTest::newRow("scroll dy 2 sends 30")
            << scroll(0, 2) << QList{Injected::mouse(0x0800, 0, 0, 30)} << noKeys << noProcesses;
        QTest::newRow("scroll back, dx ignored")
            << scroll(7, -1.7) << QList{Injected::mouse(0x0800, 0, 0, twosComplement(-15))} << noKeys
            << noProcesses;

        // Shortcuts.
        QTest::newRow("volume up") << shortcut(u"volume_up"_s)
                                   << QList{Injected::keybd(175, 0, 0), Injected::keybd(175, 0, 2)} << noKeys
                                   << noProcesses;
        QTest::newRow("volume down") << shortcut(u"volume_down"_s)
                                     << QList{Injected::keybd(174, 0, 0), Injected::keybd(174, 0, 2)}
                                     << noKeys << noProcesses;
        QTest::newRow("delete") << shortcut(u"delete"_s) << nothing << QList<int>{0x2E} << noProcesses;
        QTest::newRow("return") << shortcut(u"returnKey"_s) << nothing << QList<int>{0x0D} << noProcesses;
        QTest::newRow("backspace") << shortcut(u"backspace"_s) << nothing << QList<int>{0x08} << noProcesses;
        QTest::newRow("escape") << shortcut(u"escape"_s) << nothing << QList<int>{0x1B} << noProcesses;
        QTest::newRow("arrow left") << shortcut(u"arrow_left"_s) << nothing << QList<int>{0x25} << noProcesses;
        QTest::newRow("arrow up") << shortcut(u"arrow_up"_s) << nothing << QList<int>{0x26} << noProcesses;
        QTest::newRow("arrow right") << shortcut(u"arrow_right"_s) << nothing << QList<int>{0x27} << noProcesses;
        QTest::newRow("arrow down") << shortcut(u"arrow_down"_s) << nothing << QList<int>{0x28} << noProcesses;
        QTest::newRow("task view")
            << shortcut(u"mission_control"_s) << nothing << noKeys
            << QList<QStringList>{{u"explorer.exe"_s, u"shell:::{3080F90E-D7AD-11D9-BD98-0000947B0257}"_s}};
        QTest::newRow("show desktop")
            << shortcut(u"show_desktop"_s) << nothing << noKeys
            << QList<QStringList>{{u"explorer.exe"_s, u"shell:::{3080F90D-D7AD-11D9-BD98-0000947B0257}"_s}};
        QTest::newRow("lock screen") << shortcut(u"lock_screen"_s) << nothing << noKeys
                                     << QList<QStringList>{
                                            {u"rundll32.exe"_s, u"user32.dll,LockWorkStation"_s}};
        QTest::newRow("brightness up by 5")
            << shortcut(u"brightness_up"_s) << nothing << noKeys
            << QList<QStringList>{powerShell(expected::brightnessUp().replace(u"$b + 10"_s, u"$b + 5"_s))};
        QTest::newRow("brightness down by 5")
            << shortcut(u"brightness_down"_s) << nothing << noKeys
            << QList<QStringList>{powerShell(expected::brightnessDown().replace(u"$b - 10"_s, u"$b - 5"_s))};

        // Anything outside the tables does nothing.
        QTest::newRow("unknown shortcut") << shortcut(u"Volume_Up"_s) << nothing << noKeys << noProcesses;
        QTest::newRow("no shortcut") << message(u"remoteShortcut"_s) << nothing << noKeys << noProcesses;
        QTest::newRow("a type that only begins with a trackpad type")
            << message(u"remoteShortcutLater"_s) << nothing << noKeys << noProcesses;
        QTest::newRow("absolute click is not the trackpad's")
            << message(u"remoteClick"_s) << nothing << noKeys << noProcesses;
        QTest::newRow("absolute move is not the trackpad's")
            << message(u"remoteMove"_s) << nothing << noKeys << noProcesses;
        QTest::newRow("no type") << message(QString()) << nothing << noKeys << noProcesses;
    }

    void handle() {
        QFETCH(net::RemoteInput, input);
        QFETCH(QList<Injected::Call>, injected);
        QFETCH(QList<int>, keys);
        QFETCH(QList<QStringList>, processes);

        Fixture fixture;
        fixture.handler.handle(input);

        QCOMPARE(fixture.injector.calls, injected);
        QList<int> pressed;
        for (const quint8 key : fixture.keys.pressed) pressed.append(key);
        QCOMPARE(pressed, keys);
        QCOMPARE(fixture.started(), processes);
        for (const auto& call : fixture.processes.calls) QVERIFY(call.detached);
    }

    // Slow fingers send fractions; what each message leaves over is carried to the next, per axis,
    // until the finger lifts (a pause) or the touch turns into something else.
    void fractionsAddUpWithinATouch_data() {
        QTest::addColumn<QList<net::RemoteInput>>("messages");
        QTest::addColumn<int>("gapMs");  // between messages
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("wheel");
        const QList<net::RemoteInput> slowMove(10, move(0.3, -0.45));
        QTest::newRow("slow move") << slowMove << 8 << 6 << -8 << 0;
        QTest::newRow("slow move, lifted between messages") << slowMove << 300 << 0 << 0 << 0;
        QTest::newRow("slow scroll") << QList<net::RemoteInput>(10, scroll(0, 0.25)) << 8 << 0 << 0 << 30;
        QTest::newRow("slow scroll back")
            << QList<net::RemoteInput>(10, scroll(0, -0.25)) << 8 << 0 << 0 << -30;
        QTest::newRow("moving then scrolling starts afresh")
            << QList<net::RemoteInput>{move(0.6, 0), scroll(0, 0.6), move(0.6, 0), scroll(0, 0.6)} << 8 << 0
            << 0 << 0;
        QTest::newRow("a click ends the touch")
            << QList<net::RemoteInput>{move(0.6, 0), click(u"left"_s), move(0.6, 0)} << 8 << 0 << 0 << 0;
    }
    void fractionsAddUpWithinATouch() {
        QFETCH(QList<net::RemoteInput>, messages);
        QFETCH(int, gapMs);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, wheel);
        Fixture fixture;
        for (const net::RemoteInput& input : messages) {
            fixture.handler.handle(input);
            fixture.now += gapMs;
        }
        QCOMPARE(fixture.totals(), std::make_tuple(x, y, wheel));
    }

    // A key shortcut before any pointer message leaves the pointer working.
    void movesStillWorkAfterAVolumeKey() {
        Fixture fixture;
        fixture.handler.handle(shortcut(u"volume_up"_s));
        fixture.handler.handle(move(1, 2));
        fixture.handler.handle(move(-3, 0));
        fixture.handler.handle(click(u"left"_s));

        const QList<Injected::Call> expected{
            Injected::keybd(175, 0, 0),       Injected::keybd(175, 0, 2),
            Injected::mouse(0x0001, 2, 4, 0), Injected::mouse(0x0001, twosComplement(-6), 0, 0),
            Injected::mouse(0x0002, 0, 0, 0), Injected::mouse(0x0004, 0, 0, 0),
        };
        QCOMPARE(fixture.injector.calls, expected);
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestTrackpadHandler)
#include "tst_trackpad_handler.moc"
