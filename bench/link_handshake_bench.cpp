// How long a phone takes to get a paired connection over loopback, through the real PhoneClient and
// MacServer: pairing by code and resuming, on the secure link against the plain protocol, and both
// against the bare limit of a WebSocket opened to an echo server with one message and its echo.
// Each sample opens a fresh connection (the previous one is closed outside the timing).
//
//   link_handshake_bench [rounds] [connections per batch]      (defaults 10 and 40)
//
// Each round runs one batch of every kind, in rotating order, so drift of a shared machine hits all
// rows alike. Percentiles are over every connection of all rounds.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QWebSocket>
#include <QWebSocketServer>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "net/mac_server.h"
#include "net/phone_client.h"

#include "bench_stats.h"
#include "loopback_peers.h"

using namespace corvanta;
using namespace corvanta::net;
using namespace Qt::StringLiterals;

namespace {

using Samples = std::vector<qint64>;  // nanoseconds per connection
const QString kCode = u"123456"_s;
const QString kHost = u"127.0.0.1"_s;

// Opens a WebSocket to the echo server, sends one message, waits for its echo; then closes outside
// the timing.
qint64 bareConnection(quint16 port) {
    QWebSocket socket;
    QEventLoop loop;
    QObject::connect(&socket, &QWebSocket::connected, &loop,
                     [&] { socket.sendTextMessage(u"{\"type\":\"pair\"}"_s); });
    QObject::connect(&socket, &QWebSocket::textMessageReceived, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QWebSocket::disconnected, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    socket.open(QUrl(u"ws://127.0.0.1:%1"_s.arg(port)));
    loop.exec();
    const qint64 elapsed = timer.nsecsElapsed();
    if (socket.state() != QAbstractSocket::ConnectedState) qFatal("echo connection failed");
    socket.abort();
    return elapsed;
}

// n connections of one kind, each timed from the request to the computer's "pairResult".
Samples timedConnections(PhoneClient& client, int n, const std::function<QCoro::Task<PairOutcome>()>& connect) {
    Samples samples;
    samples.reserve(size_t(n));
    QElapsedTimer timer;
    for (int i = 0; i < n; ++i) {
        QCoro::waitFor(client.disconnect());
        timer.start();
        const PairOutcome outcome = QCoro::waitFor(connect());
        samples.push_back(timer.nsecsElapsed());
        if (!outcome.ok) qFatal("connection failed: %s", qPrintable(outcome.error.value_or(u"?"_s)));
    }
    QCoro::waitFor(client.disconnect());
    return samples;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const int batch = argc > 2 ? std::max(1, atoi(argv[2])) : 40;

    QWebSocketServer echoServer(u"echo"_s, QWebSocketServer::NonSecureMode);
    startEchoServer(echoServer);

    const secure::IdentityKey computerIdentity = secure::IdentityKey::generate();
    const MacServer::Callbacks callbacks = acceptingEveryPhone(kCode);
    MacServer server(std::nullopt, u"Bench PC"_s, callbacks);
    server.setIdentity(computerIdentity);
    const std::optional<quint16> port = server.start({0}, QHostAddress::LocalHost);
    if (!port) qFatal("server could not listen");

    PhoneClient client({});
    const secure::IdentityKey phoneIdentity = secure::IdentityKey::generate();
    struct Row {
        const char* name;
        std::function<Samples()> measure;
        Samples samples;
    };
    std::vector<Row> rows;
    rows.push_back({"bare: open + one echo",
                    [&] {
                        Samples samples;
                        for (int i = 0; i < batch; ++i) samples.push_back(bareConnection(echoServer.serverPort()));
                        return samples;
                    },
                    {}});
    rows.push_back({"pairing, plain",
                    [&] {
                        return timedConnections(client, batch, [&] {
                            return client.connectAndPair(kCode, QCborMap(), kHost, *port);
                        });
                    },
                    {}});
    rows.push_back({"pairing, secure (CPace)",
                    [&] {
                        return timedConnections(client, batch, [&] {
                            return client.connectAndPairSecurely(phoneIdentity, kCode, std::nullopt, QCborMap(),
                                                                 kHost, *port);
                        });
                    },
                    {}});
    rows.push_back({"resume, plain (token)",
                    [&] {
                        return timedConnections(client, batch, [&] {
                            return client.connectAndResume(u"phone"_s, u"token"_s, std::nullopt, kHost, *port);
                        });
                    },
                    {}});
    rows.push_back({"resume, secure (Noise IK)",
                    [&] {
                        return timedConnections(client, batch, [&] {
                            return client.connectAndResumeSecurely(phoneIdentity, computerIdentity.publicKey(),
                                                                   kHost, *port);
                        });
                    },
                    {}});

    for (Row& row : rows) row.measure();  // warm-up
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < rows.size(); ++i) {
            Row& row = rows[(i + size_t(round)) % rows.size()];
            const Samples samples = row.measure();
            row.samples.insert(row.samples.end(), samples.begin(), samples.end());
        }
    }

    const auto p50 = [&](size_t row) { return double(percentile(rows[row].samples, 0.50)); };
    const auto p99 = [&](size_t row) { return double(percentile(rows[row].samples, 0.99)); };
    std::printf("a paired connection over loopback: %d rounds x %d connections\n\n", rounds, batch);
    std::printf("%-28s %10s %10s %10s %12s\n", "", "p50 us", "p99 us", "p50/bare", "p50/plain");
    for (size_t i = 0; i < rows.size(); ++i) {
        // Each secure row against the plain row of the same kind just before it.
        const bool isSecure = i == 2 || i == 4;
        std::printf("%-28s %10.1f %10.1f %9.2fx", rows[i].name, p50(i) / 1000.0, p99(i) / 1000.0, p50(i) / p50(0));
        if (isSecure) {
            std::printf(" %11.2fx\n", p50(i) / p50(i - 1));
        } else {
            std::printf(" %12s\n", "");
        }
    }
    return 0;
}
