#include <QCoro/QCoroTask>
#include <QProcess>
#include <QTest>

#include "input_fixture.h"
#include "net/messages.h"
#include "platform/fake/fake_process_runner.h"
#include "platform/fake/recording_input_injector.h"
#include "platform/fake/recording_key_simulator.h"
#include "remote/display_mapping.h"
#include "remote/input_process.h"
#include "remote/remote_input_router.h"
#include "remote/trackpad_handler.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(net::RemoteInput)
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

constexpr int kWaitMs = 30000;

net::RemoteInput message(const QString& type) {
    net::RemoteInput input;
    input.type = type;
    return input;
}

net::RemoteInput withText(const QString& type, const QString& text) {
    net::RemoteInput input = message(type);
    input.text = text;
    return input;
}

// The router over the real direct path on recording fakes and the real input process on the
// stand-in.
struct Fixture {
    InputFixture files;
    platform::RecordingInputInjector injector;
    platform::RecordingKeySimulator keys;
    platform::FakeProcessRunner processes;
    remote::TrackpadHandler trackpad{injector, keys, processes};
    remote::InputProcess inputProcess{files.command()};
    QList<QJsonObject> displays;
    std::optional<int> sharedDisplay;
    remote::RemoteInputRouter router{trackpad, inputProcess, [this](QPointF shared) {
                                         return remote::toVirtualDesktop(displays, sharedDisplay, shared);
                                     }};

    // The input process has been started (or is starting) at some point.
    bool inputProcessStarted() const {
        return files.starts() > 0 || !inputProcess.findChildren<QProcess*>().isEmpty();
    }
};

QJsonObject display(int id, int x, int y, int width, int height) {
    return {{u"id"_s, id}, {u"x"_s, x}, {u"y"_s, y}, {u"width"_s, width}, {u"height"_s, height}};
}

}  // namespace

class TestRemoteInputRouter : public QObject {
    Q_OBJECT

private slots:
    // A point of the shared display as a point of the virtual desktop, whatever the layout.
    void sharedDisplayPointsMapOntoTheVirtualDesktop_data() {
        QTest::addColumn<QList<QJsonObject>>("displays");
        QTest::addColumn<std::optional<int>>("shared");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QPointF>("onDesktop");
        const QList<QJsonObject> sideBySide{display(1, 0, 0, 1920, 1080), display(2, 1920, 0, 1280, 1080)};
        QTest::newRow("primary of two")
            << sideBySide << std::optional<int>(1) << QPointF(0.5, 0.5) << QPointF(0.3, 0.5);
        QTest::newRow("second of two")
            << sideBySide << std::optional<int>(2) << QPointF(0.5, 0.25) << QPointF(0.8, 0.25);
        const QList<QJsonObject> leftAndBelow{display(1, 0, 0, 1920, 1080),
                                              display(2, -1920, 540, 1920, 1080)};
        QTest::newRow("left of the primary, lower")
            << leftAndBelow << std::optional<int>(2) << QPointF(1, 1) << QPointF(0.5, 1);
        QTest::newRow("primary, beside one further left")
            << leftAndBelow << std::optional<int>(1) << QPointF(0, 0) << QPointF(0.5, 0);
        QTest::newRow("a display not in the list")
            << sideBySide << std::optional<int>(7) << QPointF(0.4, 0.6) << QPointF(0.4, 0.6);
        QTest::newRow("no display list")
            << QList<QJsonObject>{} << std::optional<int>(1) << QPointF(0.4, 0.6) << QPointF(0.4, 0.6);
    }
    void sharedDisplayPointsMapOntoTheVirtualDesktop() {
        QFETCH(QList<QJsonObject>, displays);
        QFETCH(std::optional<int>, shared);
        QFETCH(QPointF, point);
        QFETCH(QPointF, onDesktop);
        QCOMPARE(remote::toVirtualDesktop(displays, shared, point), onDesktop);
    }

    // A click in the viewer of the second display reaches the input process as a point on the
    // virtual desktop, not on the primary display.
    void viewerClicksLandOnTheSharedDisplay() {
        Fixture fixture;
        fixture.displays = {display(1, 0, 0, 1920, 1080), display(2, 1920, 0, 1280, 1080)};
        fixture.sharedDisplay = 2;
        net::RemoteInput click = message(u"remoteClick"_s);
        click.x = 0.5;
        click.y = 0.25;
        fixture.router.handleRemoteInput(click);
        QTRY_COMPARE_WITH_TIMEOUT(fixture.files.lines(), QStringList{u"click 0.8 0.25 0"_s}, kWaitMs);
    }

    void routing_data() {
        QTest::addColumn<net::RemoteInput>("input");
        QTest::addColumn<int>("directCalls");  // native calls on the direct path
        QTest::addColumn<QString>("line");     // written to the input process; empty: none

        // The trackpad's types go to the direct path, whatever they share with the others.
        QTest::newRow("relative move") << message(u"remoteMoveRelative"_s) << 1 << QString();
        QTest::newRow("click where the pointer is") << message(u"remoteClickExt"_s) << 2 << QString();
        QTest::newRow("wheel") << message(u"remoteScrollExt"_s) << 1 << QString();
        net::RemoteInput volume = message(u"remoteShortcut"_s);
        volume.shortcut = u"volume_up"_s;
        QTest::newRow("shortcut") << volume << 2 << QString();
        net::RemoteInput longer = message(u"remoteClickExtended"_s);
        QTest::newRow("longer trackpad type: direct path, which ignores it") << longer << 0 << QString();

        // Absolute positions and text go to the input process.
        QTest::newRow("absolute click with defaults")
            << message(u"remoteClick"_s) << 0 << u"click 0.5 0.5 0"_s;
        net::RemoteInput moveTo = message(u"remoteMove"_s);
        moveTo.x = 0.25;
        moveTo.y = 1;
        QTest::newRow("absolute move") << moveTo << 0 << u"move 0.25 1.0"_s;
        net::RemoteInput scroll = message(u"remoteScroll"_s);
        scroll.dx = 5;
        scroll.dy = 1;
        QTest::newRow("scroll") << scroll << 0 << u"scroll -15 -3"_s;
        QTest::newRow("text") << withText(u"remoteText"_s, u"hi"_s) << 0 << u"text aGk="_s;

        // Nothing at all.
        QTest::newRow("empty text") << withText(u"remoteText"_s, QString()) << 0 << QString();
        QTest::newRow("type in other case") << message(u"remoteclick"_s) << 0 << QString();
        QTest::newRow("longer absolute type") << message(u"remoteMoveTo"_s) << 0 << QString();
        QTest::newRow("no type") << message(QString()) << 0 << QString();
        QTest::newRow("other message type") << message(u"ping"_s) << 0 << QString();
    }

    void routing() {
        QFETCH(net::RemoteInput, input);
        QFETCH(int, directCalls);
        QFETCH(QString, line);

        Fixture fixture;
        fixture.router.handleRemoteInput(input);

        QCOMPARE(fixture.injector.calls.size() + fixture.keys.pressed.size() + fixture.processes.calls.size(),
                 directCalls);
        if (line.isEmpty()) {
            // Starting the process is the first thing the input path does, and it happens at once.
            QVERIFY(!fixture.inputProcessStarted());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(fixture.files.lines(), QStringList{line}, kWaitMs);
        }
    }

    // Messages from one phone, mixed across both paths, arriving in one burst while the input
    // process is not yet running: one process, its lines in arrival order.
    void burstAcrossBothPaths() {
        Fixture fixture;
        fixture.router.handleRemoteInput(withText(u"remoteText"_s, u"a"_s));
        fixture.router.handleRemoteInput(message(u"remoteMoveRelative"_s));
        fixture.router.handleRemoteInput(withText(u"remoteText"_s, QString()));
        fixture.router.handleRemoteInput(message(u"remoteClick"_s));
        fixture.router.handleRemoteInput(withText(u"remoteText"_s, u"b"_s));

        QTRY_COMPARE_WITH_TIMEOUT(fixture.files.lines(),
                                  (QStringList{u"text YQ=="_s, u"click 0.5 0.5 0"_s, u"text Yg=="_s}),
                                  kWaitMs);
        QCOMPARE(fixture.files.starts(), 1);
        QCOMPARE(fixture.injector.calls.size(), 1);
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestRemoteInputRouter)
#include "tst_remote_input_router.moc"
