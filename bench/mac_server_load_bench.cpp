// A bounded load run of the host server on loopback. The program serves, and starts a copy of itself
// as the load generator so the two do not share an event loop: 100 paired phones and 100 unpaired
// connections (in waves, since at most 32 unpaired ones may be open at once) send 100,000 messages
// of mixed types at a phone's pace, while one more paired phone measures ping round trips. The
// server reports its resident memory before, at the peak and after every connection has closed.
//
//   mac_server_load_bench            run it (two runs, at most about two minutes each)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>
#include <QWebSocket>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench_wait.h"
#include "core/starter_decks.h"
#include "net/mac_server.h"
#include "net/msg.h"

using namespace corvanta;
using namespace corvanta::net;
using namespace Qt::StringLiterals;

namespace {

constexpr int kPaired = 100;
constexpr int kUnpaired = 100;
constexpr int kUnpairedWave = 25;
constexpr int kMessages = 100000;
constexpr int kTickMs = 8;  // the phone's trackpad sends at most this often
constexpr int kPingEveryMs = 10;
constexpr qint64 kRunLimitMs = 120000;

qint64 residentKiB() {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

QCoro::Task<std::optional<MacServer::RunOutcome>> answerRun(QJsonObject tile) {
    co_return MacServer::RunOutcome{u"Done"_s, u"success"_s, tile.value("id"_L1).toString()};
}
QCoro::Task<std::optional<QByteArray>> answerIcon(QString) {
    co_return QByteArray(2048, 'i');
}

// ---- the load generator (child process) ----

QString mixedMessage(int n, bool paired) {
    if (!paired) {
        // Everything but pair and ping is ignored on these; they still cost a read.
        static const QStringList ignored{u"{\"type\":\"run\",\"requestId\":\"1\",\"tile\":{\"id\":\"t\"}}"_s,
                                         u"{\"type\":\"remoteMoveRelative\",\"dx\":1,\"dy\":1}"_s,
                                         u"{\"type\":\"requestSync\"}"_s, u"not json"_s};
        return ignored[n % ignored.size()];
    }
    switch (n % 20) {
        case 0:
        case 1:
        case 2:
            return u"{\"type\":\"run\",\"requestId\":\"%1\",\"tile\":{\"id\":\"tile_%1\",\"label\":\"L\",\"actionType\":\"shortcut\"}}"_s
                .arg(n);
        case 3:
            return u"{\"type\":\"requestSync\"}"_s;
        case 4:
            return u"{\"type\":\"getAppIcon\",\"requestId\":\"%1_icon\",\"appPath\":\"C:/x.exe\"}"_s.arg(n);
        case 5:
        case 6:
            return u"{\"type\":\"remoteText\",\"text\":\"word %1\"}"_s.arg(n);
        case 7:
            return u"{\"type\":\"remoteShortcut\",\"shortcut\":\"volume_up\"}"_s;
        case 8:
            return u"{\"type\":\"remoteClickExt\",\"button\":\"left\"}"_s;
        case 9:
            return u"[\"malformed\"]"_s;
        case 10:
        case 11:
        case 12:
            return u"{\"type\":\"remoteScrollExt\",\"dx\":0,\"dy\":%1}"_s.arg(n % 7);
        default:
            return u"{\"type\":\"remoteMoveRelative\",\"dx\":%1,\"dy\":-1}"_s.arg(n % 9);
    }
}

std::unique_ptr<QWebSocket> openSocket(quint16 port) {
    auto socket = std::make_unique<QWebSocket>();
    socket->open(QUrl(u"ws://127.0.0.1:%1/"_s.arg(port)));
    return socket;
}

int runClients(quint16 port) {
    QElapsedTimer clock;
    clock.start();
    const auto connectedAll = [](const std::vector<std::unique_ptr<QWebSocket>>& sockets) {
        return std::all_of(sockets.begin(), sockets.end(),
                           [](const auto& s) { return s->state() == QAbstractSocket::ConnectedState; });
    };

    std::vector<std::unique_ptr<QWebSocket>> paired;
    int pairAnswers = 0;
    // Phones arrive in groups of 20 and pair before the next group comes: the server holds at most 32
    // unpaired connections.
    for (int i = 0; i < kPaired + 1; ++i) {
        paired.push_back(openSocket(port));
        QObject::connect(paired.back().get(), &QWebSocket::textMessageReceived, [&](const QString& text) {
            if (text.contains(u"\"pairResult\""_s)) ++pairAnswers;
        });
        if (i % 20 != 19 && i != kPaired) continue;
        if (!waitUntil([&] { return connectedAll(paired); }, 20000)) qFatal("phones did not connect");
        for (int k = pairAnswers; k <= i; ++k) {
            paired[size_t(k)]->sendTextMessage(
                u"{\"type\":\"pair\",\"code\":\"123456\",\"device\":{\"name\":\"P\"}}"_s);
        }
        if (!waitUntil([&] { return pairAnswers == i + 1; }, 20000)) qFatal("pairing failed");
    }
    std::unique_ptr<QWebSocket> probeOwner = std::move(paired.back());
    paired.pop_back();
    QWebSocket* probe = probeOwner.get();

    // Ping round trips on the probe phone, one outstanding at a time.
    std::vector<double> rtts;
    QElapsedTimer pingClock;
    bool pingOut = false;
    QObject::connect(probe, &QWebSocket::textMessageReceived, [&](const QString& text) {
        if (text == u"{\"type\":\"pong\"}"_s && pingOut) {
            rtts.push_back(pingClock.nsecsElapsed() / 1e6);
            pingOut = false;
        }
    });
    QTimer pinger;
    QObject::connect(&pinger, &QTimer::timeout, [&] {
        if (pingOut) return;
        pingOut = true;
        pingClock.start();
        probe->sendTextMessage(u"{\"type\":\"ping\"}"_s);
    });
    pinger.start(kPingEveryMs);

    int sent = 0;
    int results = 0;
    for (auto& socket : paired) {
        QObject::connect(socket.get(), &QWebSocket::textMessageReceived, [&](const QString& text) {
            if (text.startsWith(u"{\"type\":\"result\""_s)) ++results;
        });
    }
    std::vector<std::unique_ptr<QWebSocket>> wave;
    int unpairedOpened = 0;
    const int unpairedShare = kMessages / 10;
    int unpairedSent = 0;
    int refused = 0;

    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // One message from every paired phone per tick, at a phone's pace.
        for (auto& socket : paired) {
            if (sent - unpairedSent >= kMessages - unpairedShare) break;
            socket->sendTextMessage(mixedMessage(sent, true));
            ++sent;
        }
        // The unpaired connections come and go in waves.
        if (wave.empty() && unpairedOpened < kUnpaired) {
            for (int i = 0; i < kUnpairedWave; ++i) wave.push_back(openSocket(port));
            unpairedOpened += kUnpairedWave;
        } else if (!wave.empty() && connectedAll(wave)) {
            for (auto& socket : wave) {
                for (int k = 0; k < 2 && unpairedSent < unpairedShare; ++k) {
                    socket->sendTextMessage(mixedMessage(unpairedSent, false));
                    ++unpairedSent;
                    ++sent;
                }
            }
            if (unpairedSent >= unpairedShare * unpairedOpened / kUnpaired) {
                for (auto& socket : wave) socket->close();
                wave.clear();
            }
        } else if (!wave.empty()) {
            for (const auto& socket : wave) refused += socket->state() == QAbstractSocket::UnconnectedState;
            if (refused) qFatal("an unpaired connection was refused");
        }
    });
    ticker.start(kTickMs);
    QElapsedTimer loadClock;
    loadClock.start();
    const bool finished =
        waitUntil([&] { return (sent >= kMessages && wave.empty()) || clock.elapsed() > kRunLimitMs; },
                  int(kRunLimitMs));
    const double loadSeconds = loadClock.nsecsElapsed() / 1e9;
    ticker.stop();
    (void)waitUntil([&] { return results >= (kMessages - unpairedShare) * 3 / 20; }, 10000);
    pinger.stop();

    for (auto& socket : paired) socket->close();
    probe->close();
    (void)waitUntil(
        [&] {
            return std::all_of(paired.begin(), paired.end(),
                               [](const auto& s) { return s->state() == QAbstractSocket::UnconnectedState; });
        },
        10000);

    std::sort(rtts.begin(), rtts.end());
    const auto at = [&](double q) {
        return rtts.empty() ? -1.0 : rtts[std::min(rtts.size() - 1, size_t(q * rtts.size()))];
    };
    std::printf(
        "{\"finished\":%s,\"sent\":%d,\"results\":%d,\"seconds\":%.2f,\"pings\":%zu,"
        "\"p50\":%.3f,\"p99\":%.3f,\"max\":%.3f}\n",
        finished ? "true" : "false", sent, results, loadSeconds, rtts.size(), at(0.5), at(0.99),
        rtts.empty() ? -1.0 : rtts.back());
    std::fflush(stdout);
    return finished ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc > 2 && qstrcmp(argv[1], "--clients") == 0) return runClients(quint16(atoi(argv[2])));

    const QString deckSync = Msg::encode(Msg::deckSync(buildStarterDecks(), u"deck"_s));
    qint64 dispatched = 0;
    MacServer* serverPtr = nullptr;
    MacServer::Callbacks callbacks;
    callbacks.onPair = [](const QString& code, const QJsonObject&, const QHostAddress&) {
        return MacServer::PairOutcome{code == u"123456"_s, std::nullopt};
    };
    callbacks.onRun = [&](const QJsonObject& tile, const MacServer::RunWaiting&) {
        ++dispatched;
        return answerRun(tile);
    };
    callbacks.onRequestSync = [&](MacServer::ConnectionId id) {
        ++dispatched;
        serverPtr->sendTo(id, deckSync);
    };
    callbacks.onRemoteInput = [&](const RemoteInput&) { ++dispatched; };
    callbacks.onGetAppIcon = [&](const QString& path) {
        ++dispatched;
        return answerIcon(path);
    };
    // Every client connects from 127.0.0.1 here, standing in for phones at many addresses: the
    // per-address caps are lifted to the overall ones.
    MacServer::Limits limits;
    limits.unpairedPerAddress = limits.unpairedConnections;
    limits.pendingHeadsPerAddress = limits.pendingHeads;
    MacServer server(std::nullopt, u"Bench PC"_s, callbacks, limits);
    serverPtr = &server;
    const quint16 port = server.start({0}, QHostAddress::LocalHost).value_or(0);
    if (!port) qFatal("no port");

    // "Before" is the server listening with no connection yet.
    const qint64 before = residentKiB();
    qint64 peak = before;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { peak = std::max(peak, residentKiB()); });
    sampler.start(50);

    // Two runs: the first also shows what a server that has never served grows by once (allocator
    // arenas, Qt's caches); the second, started from the first one's end, shows what a run leaves.
    int exitCode = 0;
    qint64 runStart = before;
    for (int run = 1; run <= 2; ++run) {
        peak = residentKiB();
        QProcess clients;
        clients.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        clients.start(QCoreApplication::applicationFilePath(), {u"--clients"_s, QString::number(port)});
        if (!waitUntil([&] { return clients.state() == QProcess::NotRunning; }, int(kRunLimitMs) + 30000)) {
            clients.kill();
            qFatal("the load generator did not finish in time");
        }
        (void)waitUntil([&] { return server.connectionCount() == 0; }, 10000);
        spin(1000);
        const qint64 after = residentKiB();
        malloc_trim(0);
        const qint64 afterTrim = residentKiB();

        const QJsonObject stats = QJsonDocument::fromJson(clients.readAllStandardOutput().trimmed()).object();
        std::printf(
            "run %d: %d paired + %d unpaired connections (waves of %d), %d messages, one every %d ms per "
            "phone\n",
            run, kPaired, kUnpaired, kUnpairedWave, kMessages, kTickMs);
        std::printf(
            "  finished: %s, sent %d, dispatched to callbacks %lld, run results received %d, in %.1f s\n",
            stats.value("finished"_L1).toBool() ? "yes" : "NO", stats.value("sent"_L1).toInt(),
            static_cast<long long>(dispatched), stats.value("results"_L1).toInt(),
            stats.value("seconds"_L1).toDouble());
        std::printf("  ping round trip during the run (%d pings): p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
                    stats.value("pings"_L1).toInt(), stats.value("p50"_L1).toDouble(),
                    stats.value("p99"_L1).toDouble(), stats.value("max"_L1).toDouble());
        std::printf(
            "  resident memory: at start %lld KiB, peak %lld KiB, after %lld KiB (%+.1f %%), after "
            "malloc_trim "
            "%lld KiB (%+.1f %%)\n",
            static_cast<long long>(runStart), static_cast<long long>(peak), static_cast<long long>(after),
            100.0 * (after - runStart) / runStart, static_cast<long long>(afterTrim),
            100.0 * (afterTrim - runStart) / runStart);
        runStart = afterTrim;
        dispatched = 0;
        exitCode = std::max(exitCode, clients.exitCode());
    }
    return exitCode;
}
