// The round trip of one tile run over loopback through the real PhoneClient and MacServer, for an
// action that starts no process, measured side by side with the bare limit: a plain QWebSocket
// client and a QWebSocketServer that echoes the same frame back. A third row, a plain QWebSocket
// client speaking the protocol to the MacServer, separates the server's share from the client's; a
// fourth runs the same PhoneClient over the secure link, whose sealing and opening is what it adds.
//
//   link_round_trip_bench [rounds] [runs per batch] [row]      (defaults 20 and 200, every row)
//
// A row number (0 the echo, 1 the plain client, 2 PhoneClient, 3 PhoneClient on the secure link)
// measures that row alone, for a profiler (perf record, valgrind --tool=callgrind); its ratios are
// then against itself.
//
// Each round runs one batch of every kind, in rotating order, so drift of a shared machine hits all
// rows alike. Percentiles are over every round trip of all rounds.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebSocket>
#include <QWebSocketServer>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "core/starter_decks.h"
#include "net/mac_server.h"
#include "net/msg.h"
#include "net/phone_client.h"

#include "bench_stats.h"
#include "loopback_peers.h"
#include "tile_runs.h"

using namespace corvanta;
using namespace corvanta::net;
using namespace Qt::StringLiterals;

namespace {

using Samples = std::vector<qint64>;  // nanoseconds per round trip

// The run itself does nothing: what is left is the link.
QCoro::Task<std::optional<MacServer::RunOutcome>> instantRun(QJsonObject tile) {
    co_return MacServer::RunOutcome{u"Done"_s, u"success"_s, tile.value("id"_L1).toString()};
}

QUrl loopbackUrl(quint16 port) {
    QUrl url;
    url.setScheme(u"ws"_s);
    url.setHost(u"127.0.0.1"_s);
    url.setPort(port);
    return url;
}

bool openSocket(QWebSocket& socket, quint16 port) {
    QEventLoop loop;
    QObject::connect(&socket, &QWebSocket::connected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QWebSocket::disconnected, &loop, &QEventLoop::quit);
    socket.open(loopbackUrl(port));
    loop.exec();
    return socket.state() == QAbstractSocket::ConnectedState;
}

// Sends a frame, waits for the answer that `done` accepts, sends the next: n times, one at a time.
Samples pingPong(QWebSocket& socket, int n, const std::function<QString(int)>& frame,
                 const std::function<bool(const QString&)>& done) {
    Samples samples;
    samples.reserve(n);
    QEventLoop loop;
    QElapsedTimer timer;
    int sent = 0;
    auto sendNext = [&] {
        timer.start();
        socket.sendTextMessage(frame(sent++));
    };
    const auto connection =
        QObject::connect(&socket, &QWebSocket::textMessageReceived, &loop, [&](const QString& text) {
            if (!done(text)) return;
            samples.push_back(timer.nsecsElapsed());
            if (sent < n) {
                sendNext();
            } else {
                loop.quit();
            }
        });
    sendNext();
    loop.exec();
    QObject::disconnect(connection);
    return samples;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    const int batch = argc > 2 ? std::max(1, atoi(argv[2])) : 200;

    const QCborMap tile = buildStarterDecks().first().tiles.first().toJson();
    const QString runFrame = Msg::run(u"1700000000000000"_s, tile);

    // The bare limit: an echo server and a plain client.
    QWebSocketServer echoServer(u"echo"_s, QWebSocketServer::NonSecureMode);
    startEchoServer(echoServer);
    QWebSocket echoClient;
    if (!openSocket(echoClient, echoServer.serverPort())) qFatal("echo client could not connect");

    // The real computer side, pairing everyone who asks; the plain link's own cost is measured beside
    // the secure one's.
    MacServer::Callbacks callbacks = acceptingEveryPhone(u"123456"_s);
    callbacks.onRun = [](const QJsonObject& t, const MacServer::RunWaiting&) { return instantRun(t); };
    MacServer server(std::nullopt, u"Bench PC"_s, callbacks);
    server.setIdentity(secure::IdentityKey::generate());
    const std::optional<quint16> port = server.start({0}, QHostAddress::LocalHost);
    if (!port) qFatal("server could not listen");

    PhoneClient client({});
    if (!QCoro::waitFor(client.connectAndPair(u"123456"_s, QCborMap(), u"127.0.0.1"_s, *port)).ok)
        qFatal("phone client could not pair");

    PhoneClient secureClient({});
    if (!QCoro::waitFor(secureClient.connectAndPairSecurely(secure::IdentityKey::generate(), u"123456"_s,
                                                            std::nullopt, QCborMap(), u"127.0.0.1"_s, *port))
             .ok)
        qFatal("phone client could not pair on the secure link");

    QWebSocket rawClient;
    if (!openSocket(rawClient, *port)) qFatal("raw client could not connect");
    pingPong(
        rawClient, 1, [](int) { return Msg::encode(Msg::pair(u"123456"_s, QCborMap())); },
        [](const QString& text) { return text.contains(u"\"pairResult\""_s); });

    int rawId = 0;
    const std::function<QString(int)> rawFrame = [&](int) {
        return Msg::run(QString::number(++rawId), tile);
    };
    const auto isResult = [](const QString& text) { return text.startsWith(u"{\"type\":\"result\""_s); };
    const auto always = [](const QString&) { return true; };

    struct Row {
        const char* name;
        std::function<Samples()> measure;
        Samples samples;
    };
    std::vector<Row> rows;
    rows.push_back({"bare echo (QWebSocket both ends)",
                    [&] {
                        return pingPong(
                            echoClient, batch, [&](int) { return runFrame; }, always);
                    },
                    {}});
    rows.push_back(
        {"plain client -> MacServer", [&] { return pingPong(rawClient, batch, rawFrame, isResult); }, {}});
    rows.push_back({"PhoneClient -> MacServer",
                    [&] { return QCoro::waitFor(timedTileRuns(&client, tile, batch)); },
                    {}});
    rows.push_back({"PhoneClient -> MacServer, secure link",
                    [&] { return QCoro::waitFor(timedTileRuns(&secureClient, tile, batch)); },
                    {}});

    if (argc > 3) {
        const size_t only = size_t(std::clamp(atoi(argv[3]), 0, int(rows.size()) - 1));
        rows = {rows[only]};
    }
    for (Row& row : rows) row.measure();  // warm-up
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < rows.size(); ++i) {
            Row& row = rows[(i + size_t(round)) % rows.size()];
            const Samples samples = row.measure();
            row.samples.insert(row.samples.end(), samples.begin(), samples.end());
        }
    }

    const double echoP50 = double(percentile(rows[0].samples, 0.50));
    const double echoP99 = double(percentile(rows[0].samples, 0.99));
    std::printf("tile-run round trip over loopback: %d rounds x %d runs, frame of %lld bytes\n\n", rounds,
                batch, static_cast<long long>(runFrame.toUtf8().size()));
    std::printf("%-36s %10s %10s %10s %10s %10s %10s\n", "", "p50 us", "p99 us", "p50/echo", "p99/echo",
                "p50 +us", "p99 +us");
    for (const Row& row : rows) {
        const double p50 = double(percentile(row.samples, 0.50));
        const double p99 = double(percentile(row.samples, 0.99));
        std::printf("%-36s %10.1f %10.1f %9.2fx %9.2fx %10.1f %10.1f\n", row.name, p50 / 1000.0, p99 / 1000.0,
                    p50 / echoP50, p99 / echoP99, (p50 - echoP50) / 1000.0, (p99 - echoP99) / 1000.0);
    }
    if (rows.size() == 4) {
        const double plainP50 = double(percentile(rows[2].samples, 0.50));
        const double secureP50 = double(percentile(rows[3].samples, 0.50));
        std::printf("\nthe secure link adds %.1f us at p50 to the plain PhoneClient run (goal <= 10 us)\n",
                    (secureP50 - plainP50) / 1000.0);
    }
    return 0;
}
