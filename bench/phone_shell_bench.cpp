// The phone role as a person uses it: the real program's window (CorvantaApp, phone role) paired with
// a scripted computer on loopback, home screen shown.
//
//   phone_shell_bench latency [rounds]          (default 60)
//     tap on a tile → the "run" frame arriving at the computer, and the "result" frame leaving the
//     computer → the first frame drawn with the tile's new look; p50 and p99 against the bare round
//     trip of the same run frame through a QWebSocket echo over loopback, measured interleaved.
//   phone_shell_bench idle [settle s] [window s]  (defaults 10 and 30)
//     CPU time of the whole process over the window, and resident memory, with nothing touched.
//
// Run under a display (xvfb-run) with QT_QUICK_BACKEND=software for the software renderer.

#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_wait.h"
#include "loopback_peers.h"
#include "core/app_store.h"
#include "corvanta_app.h"
#include "net/msg.h"
#include "net/phone_link.h"
#include "platform/fake/fake_network_info.h"
#include "platform/fake/fake_prefs_store.h"
#include "platform/fake/fake_process_runner.h"
#include "platform/fake/fake_secret_protector.h"
#include "platform/fake/recording_device.h"
#include "platform_services.h"
#include "support/fake_mac_server.h"

using namespace corvanta;
using namespace Qt::StringLiterals;

namespace {

constexpr int kTiles = 16;

QString deckSyncFrame() {
    QJsonArray tiles;
    for (int i = 0; i < kTiles; ++i) {
        tiles.append(QJsonObject{{u"id"_s, u"t%1"_s.arg(i)},
                                 {u"label"_s, u"Tile %1"_s.arg(i)},
                                 {u"icon"_s, u"globe"_s},
                                 {u"color"_s, u"teal"_s},
                                 {u"actionType"_s, u"openUrl"_s},
                                 {u"actionConfig"_s, QJsonObject{{u"url"_s, u"https://example.org"_s}}},
                                 {u"requiresConfirmation"_s, false},
                                 {u"position"_s, i}});
    }
    const QJsonObject deck{{u"id"_s, u"deck"_s}, {u"name"_s, u"Bench"_s},   {u"icon"_s, u"grid"_s},
                           {u"tiles"_s, tiles},  {u"createdAt"_s, 1},       {u"updatedAt"_s, 1},
                           {u"gridSize"_s, 4},   {u"theme"_s, u"default"_s}};
    return QString::fromUtf8(QJsonDocument(QJsonObject{{u"type"_s, u"deckSync"_s},
                                                       {u"decks"_s, QJsonArray{deck}},
                                                       {u"activeDeckId"_s, u"deck"_s}})
                                 .toJson(QJsonDocument::Compact));
}

QQuickItem* findItem(QQuickItem* item, const QString& name) {
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findItem(child, name)) return found;
    }
    return nullptr;
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double residentMb() {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

void sleepInLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// One echo of the run frame through a bare QWebSocket pair, in nanoseconds.
double echoOnce(QWebSocket& client, const QString& frame) {
    QEventLoop loop;
    QElapsedTimer timer;
    const auto connection =
        QObject::connect(&client, &QWebSocket::textMessageReceived, &loop, &QEventLoop::quit);
    timer.start();
    client.sendTextMessage(frame);
    loop.exec();
    QObject::disconnect(connection);
    return double(timer.nsecsElapsed());
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : u"latency"_s;

    testing::FakeMacServer computer;
    computer.syncFrame = deckSyncFrame();
    computer.answerPings = true;  // the phone keeps an idle link alive with them

    PlatformServices platform;
    platform.prefs = std::make_unique<platform::FakePrefsStore>();
    platform.prefs->writeBool(u"has_seen_showcase"_s, true);  // no tour over the tiles
    platform.secrets = std::make_unique<platform::FakeSecretProtector>();
    platform.processes = std::make_unique<platform::FakeProcessRunner>();  // the phone role starts none
    platform.network = std::make_unique<platform::FakeNetworkInfo>();
    platform.haptics = std::make_unique<platform::RecordingHaptics>();
    platform.clickSound = std::make_unique<platform::RecordingClickSound>();
    platform.orientation = std::make_unique<platform::RecordingOrientationLock>();
    platform.reviewPrompt = std::make_unique<platform::RecordingReviewPrompt>();
    CorvantaApp phone(false, platform);
    AppStore& store = phone.store();
    if (!waitUntil([&] { return store.ready(); }, 10000)) qFatal("the phone store did not become ready");
    store.updateSettings(true);
    auto* link = dynamic_cast<net::PhoneLink*>(store.services());
    if (!link || !QCoro::waitFor(link->submitPairing(u"123456"_s, u"127.0.0.1"_s, computer.port())).ok)
        qFatal("the phone did not pair");
    phone.show();
    QQuickWindow* window = phone.window();
    if (!waitUntil([&] { return window->isExposed() && findItem(window->contentItem(), u"tile_t0"_s); },
                   20000))
        qFatal("the home screen did not show");
    sleepInLoop(1000);

    if (mode == u"idle"_s) {
        const int settle = argc > 2 ? std::max(0, atoi(argv[2])) : 10;
        const int span = argc > 3 ? std::max(1, atoi(argv[3])) : 30;
        sleepInLoop(settle * 1000);
        int framesDrawn = 0;
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&framesDrawn] { ++framesDrawn; });
        const double before = cpuSeconds();
        sleepInLoop(span * 1000);
        const double used = cpuSeconds() - before;
        std::printf("phone role idle, connected, home shown (%s):\n",
                    qPrintable(window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software
                                   ? u"software renderer"_s
                                   : u"hardware renderer"_s));
        std::printf("  CPU over %d s after %d s: %.2f %% of one core\n", span, settle, 100.0 * used / span);
        std::printf("  frames drawn: %d (%.2f a second; goal 0)\n", framesDrawn, double(framesDrawn) / span);
        std::printf("  resident memory: %.1f MB\n", residentMb());
        return 0;
    }

    const int rounds = argc > 2 ? std::max(4, atoi(argv[2])) : 60;
    QWebSocketServer echoServer(u"echo"_s, QWebSocketServer::NonSecureMode);
    startEchoServer(echoServer);
    QWebSocket echoClient;
    {
        QEventLoop loop;
        QObject::connect(&echoClient, &QWebSocket::connected, &loop, &QEventLoop::quit);
        echoClient.open(QUrl(u"ws://127.0.0.1:%1"_s.arg(echoServer.serverPort())));
        loop.exec();
    }

    std::vector<double> echo, tapToRun, resultToLook;
    QString lastRunFrame;
    for (int round = 0; round < rounds; ++round) {
        const QString tileId = u"t%1"_s.arg(round % kTiles);
        QQuickItem* tile = findItem(window->contentItem(), u"tile_"_s + tileId);
        if (!tile) qFatal("tile missing");
        if (!waitUntil([&] { return tile->property("runState").toString() == u"default"_s; }, 5000))
            qFatal("the tile did not return to normal");

        // Tap → "run" on the wire.
        const QPointF centre = tile->mapToScene(QPointF(tile->width() / 2, tile->height() / 2));
        const qsizetype runsBefore = computer.messages(u"run"_s).size();
        QElapsedTimer timer;
        {
            QEventLoop loop;
            const auto connection = QObject::connect(&computer, &testing::FakeMacServer::messageReceived,
                                                     &loop, [&](const QJsonObject& message) {
                                                         if (message.value("type"_L1).toString() == u"run"_s)
                                                             loop.quit();
                                                     });
            QTimer::singleShot(5000, &loop, [] { qFatal("no run frame after a tap"); });
            timer.start();
            QTest::mousePress(window, Qt::LeftButton, {}, centre.toPoint());
            QTest::mouseRelease(window, Qt::LeftButton, {}, centre.toPoint());
            if (computer.messages(u"run"_s).size() == runsBefore) loop.exec();
            QObject::disconnect(connection);
        }
        if (round > 0) tapToRun.push_back(double(timer.nsecsElapsed()));
        const QJsonObject run = computer.messages(u"run"_s).last();
        lastRunFrame = computer.frames.last();

        // "result" on the wire → the first frame drawn with the tile's new look.
        {
            QEventLoop loop;
            bool changed = false;
            const auto stateWatch = QObject::connect(window, &QQuickWindow::afterAnimating, &loop, [&] {
                changed = tile->property("runState").toString() == u"success"_s;
            });
            const auto frameWatch = QObject::connect(
                window, &QQuickWindow::frameSwapped, &loop,
                [&] {
                    if (changed) loop.quit();
                },
                Qt::DirectConnection);
            QTimer::singleShot(5000, &loop, [] { qFatal("the tile did not change"); });
            timer.start();
            computer.sendText(
                net::Msg::result(run.value("requestId"_L1).toString(), tileId, u"success"_s, u"Done"_s));
            loop.exec();
            QObject::disconnect(stateWatch);
            QObject::disconnect(frameWatch);
        }
        if (round > 0) resultToLook.push_back(double(timer.nsecsElapsed()));

        echo.push_back(echoOnce(echoClient, lastRunFrame));
        sleepInLoop(20);
    }

    const double echoP50 = percentile(echo, 0.5), echoP99 = percentile(echo, 0.99);
    std::printf("phone role, %d taps over loopback, %s\n\n", rounds - 1,
                window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software
                    ? "software renderer"
                    : "hardware renderer");
    std::printf("%-40s %10s %10s %10s %10s\n", "", "p50 us", "p99 us", "p50/echo", "p99/echo");
    const auto row = [&](const char* name, const std::vector<double>& samples) {
        const double p50 = percentile(samples, 0.5), p99 = percentile(samples, 0.99);
        std::printf("%-40s %10.1f %10.1f %9.1fx %9.1fx\n", name, p50 / 1000, p99 / 1000, p50 / echoP50,
                    p99 / echoP99);
    };
    row("bare echo of the run frame (round trip)", echo);
    row("tap -> \"run\" frame at the computer", tapToRun);
    row("\"result\" frame -> tile's new look drawn", resultToLook);
    return 0;
}
