// Remote-input messages per second through the host server's dispatch into a recording callback,
// over a real loopback WebSocket, against the bare limit of the same socket path: a WebSocket
// server whose connection only counts the frames. Also the message reader alone against a bare
// JSON parse of the same frames. Medians over interleaved rounds.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QWebSocket>
#include <QWebSocketServer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench_stats.h"
#include "bench_wait.h"
#include "net/mac_server.h"
#include "net/message_reader.h"

using namespace corvanta::net;
using namespace Qt::StringLiterals;

namespace {

constexpr int kMessages = 100000;

QStringList inputFrames() {
    QStringList frames;
    frames.reserve(kMessages);
    for (int i = 0; i < kMessages; ++i) {
        switch (i % 4) {
            case 0:
                frames << u"{\"type\":\"remoteMoveRelative\",\"dx\":%1,\"dy\":-2}"_s.arg(i % 17);
                break;
            case 1:
                frames << u"{\"type\":\"remoteScrollExt\",\"dx\":0,\"dy\":%1}"_s.arg(i % 5);
                break;
            case 2:
                frames << u"{\"type\":\"remoteClickExt\",\"button\":\"left\"}"_s;
                break;
            default:
                frames << u"{\"type\":\"remoteText\",\"text\":\"hello %1\"}"_s.arg(i);
                break;
        }
    }
    return frames;
}

// Sends every frame on one client connection and waits until `received` reaches the count.
double sendAll(quint16 port, const QStringList& frames, const int& received,
               const std::function<void(QWebSocket&)>& opened) {
    QWebSocket client;
    client.open(QUrl(u"ws://127.0.0.1:%1/"_s.arg(port)));
    if (!waitUntil([&] { return client.state() == QAbstractSocket::ConnectedState; }, 5000))
        qFatal("no connection");
    opened(client);
    const int before = received;
    QElapsedTimer timer;
    timer.start();
    for (const QString& frame : frames) client.sendTextMessage(frame);
    if (!waitUntil([&] { return received - before >= frames.size(); }, 120000)) qFatal("frames lost");
    const double seconds = timer.nsecsElapsed() / 1e9;
    client.close();
    return frames.size() / seconds;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const QStringList frames = inputFrames();

    // Ours: the host server with a recording remote-input callback.
    int recorded = 0;
    std::vector<RemoteInput> inputs;
    inputs.reserve(kMessages);
    MacServer::Callbacks callbacks;
    callbacks.onPair = [](const QString&, const QJsonObject&, const QHostAddress&) {
        return MacServer::PairOutcome{true, std::nullopt};
    };
    callbacks.onRemoteInput = [&](const RemoteInput& input) {
        if (inputs.size() < size_t(kMessages)) inputs.push_back(input);
        ++recorded;
    };
    MacServer server(std::nullopt, u"Bench PC"_s, callbacks);
    const quint16 serverPort = server.start({0}, QHostAddress::LocalHost).value_or(0);

    // Bare: the same WebSocket server path, counting frames without reading them.
    int counted = 0;
    QWebSocketServer bare(u"bare"_s, QWebSocketServer::NonSecureMode);
    bare.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&bare, &QWebSocketServer::newConnection, [&] {
        QWebSocket* socket = bare.nextPendingConnection();
        QObject::connect(socket, &QWebSocket::textMessageReceived, [&](const QString&) { ++counted; });
        QObject::connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    });

    std::vector<double> ours, bareRates, reader, parse;
    for (int round = 0; round < rounds; ++round) {
        bareRates.push_back(sendAll(bare.serverPort(), frames, counted, [](QWebSocket&) {}));
        ours.push_back(sendAll(serverPort, frames, recorded, [&](QWebSocket& client) {
            client.sendTextMessage(u"{\"type\":\"pair\",\"code\":\"1\"}"_s);
            if (!waitUntil([&] { return server.pairedCount() == 1; }, 5000)) qFatal("not paired");
            inputs.clear();
        }));

        QElapsedTimer timer;
        timer.start();
        qsizetype parsed = 0;
        for (const QString& frame : frames) parsed += QJsonDocument::fromJson(frame.toUtf8()).object().size();
        parse.push_back(frames.size() / (timer.nsecsElapsed() / 1e9));
        timer.restart();
        qsizetype read = 0;
        for (const QString& frame : frames) read += readPhoneMessage(frame).has_value();
        reader.push_back(frames.size() / (timer.nsecsElapsed() / 1e9));
        if (read != frames.size() || parsed == 0) qFatal("frames did not read");
    }

    std::printf("%d messages per round, %d rounds (medians)\n\n", kMessages, rounds);
    std::printf("%-52s %14s %8s\n", "path", "messages/s", "ratio");
    std::printf("%-52s %14.0f %8s\n", "bare WebSocket server, frames counted", median(bareRates), "1.00");
    std::printf("%-52s %14.0f %8.2f\n", "host server: read, paired check, dispatch, record", median(ours),
                median(ours) / median(bareRates));
    std::printf("%-52s %14.0f %8s\n", "bare JSON parse of the frame (no socket)", median(parse), "1.00");
    std::printf("%-52s %14.0f %8.2f\n", "message reader (no socket)", median(reader),
                median(reader) / median(parse));
    return 0;
}
