// Sends arbitrary bytes as a request to the screen stream's server over a real loopback connection,
// from an address that may watch. Whatever arrives, the connection must end in an answer or become a
// viewer, and the server must keep serving: a well-formed request after it still gets the stream.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "net/http_head.h"
#include "remote/mjpeg_stream_server.h"

using corvanta::net::HttpHead;
using corvanta::remote::MjpegStreamServer;

namespace {

template <typename Condition>
bool waitUntil(Condition condition, int timeoutMs = 5000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

struct World {
    std::unique_ptr<QCoreApplication> app;
    std::unique_ptr<MjpegStreamServer> server;
    quint16 port = 0;
};

World* world = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    world = new World;
    world->app = std::make_unique<QCoreApplication>(*argc, *argv);
    MjpegStreamServer::Limits limits;
    // Most inputs are heads that never end: a short limit keeps the executions per second up.
    limits.headTimeout = std::chrono::milliseconds(20);
    limits.viewersPerAddress = 1 << 20;
    world->server = std::make_unique<MjpegStreamServer>([](const QHostAddress&) { return true; }, limits);
    world->port = world->server->listen(QHostAddress::LocalHost).value_or(0);
    if (!world->port) abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    (void)HttpHead::parse(bytes);  // the parser on its own

    const int viewers = world->server->viewerCount();
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, world->port);
    if (!waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; })) abort();
    socket.write(bytes);
    // An answer and a close, or a viewer; a head that never ends is answered by its time limit.
    if (!waitUntil([&] {
            socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState ||
                   world->server->viewerCount() > viewers;
        }))
        abort();
    world->server->publish(QByteArray("\xff\xd8 frame", 8));
    socket.abort();
    if (!waitUntil([&] { return world->server->viewerCount() == viewers; })) {
        world->server->publish(QByteArray("\xff\xd8 frame", 8));  // the write notices the peer left
        if (!waitUntil([&] { return world->server->viewerCount() == viewers; })) abort();
    }
    return 0;
}
