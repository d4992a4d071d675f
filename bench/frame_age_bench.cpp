// How old a screen-stream frame is when it has arrived, over a slow link: a loopback link shaped to a
// fixed rate (run it through frame_age_bench.sh, which makes a network namespace of its own and
// shapes its loopback with tc's token bucket). Frames of a fixed size are published at the capture
// rate, faster than the link can carry them; each carries its publish time, and the age is taken when
// its last byte has been read. Three rows:
//   - the stream server as it runs (send buffer held near one frame, one frame waiting);
//   - the stream server with the system's own send buffer and two frames waiting, as it was before;
//   - the bare limit: the link's own transfer time, one frame written straight to a socket on a
//     publish tick only when the one before it has fully arrived, so nothing ever waits in a buffer.
//
//   frame_age_bench [seconds per row] [frame bytes] [interval ms]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "bench_stats.h"
#include "bench_wait.h"
#include "remote/mjpeg_stream_server.h"

using corvanta::remote::MjpegStreamServer;

namespace {

QElapsedTimer clock_;

QByteArray frameAt(qsizetype bytes) {
    QByteArray frame(bytes, 'j');
    frame[0] = char(0xFF);
    frame[1] = char(0xD8);
    qToBigEndian<qint64>(clock_.elapsed(), frame.data() + 2);
    return frame;
}

// Reads the multipart stream and records each frame's age on arrival.
struct StreamReader {
    QTcpSocket socket;
    QByteArray buffer;
    std::vector<double> ages;
    bool skipHead = true;

    void read() {
        buffer += socket.readAll();
        if (skipHead) {
            const qsizetype end = buffer.indexOf("\r\n\r\n");
            if (end < 0) return;
            buffer.remove(0, end + 4);
            skipHead = false;
        }
        for (;;) {
            const qsizetype lengthAt = buffer.indexOf("Content-Length: ");
            const qsizetype bodyAt = buffer.indexOf("\r\n\r\n");
            if (lengthAt < 0 || bodyAt < 0) return;
            const qsizetype length = buffer.mid(lengthAt + 16, bodyAt - lengthAt - 16).toLongLong();
            if (buffer.size() < bodyAt + 4 + length + 2) return;
            const qint64 published = qFromBigEndian<qint64>(buffer.constData() + bodyAt + 4 + 2);
            ages.push_back(double(clock_.elapsed() - published));
            buffer.remove(0, bodyAt + 4 + length + 2);
        }
    }
};

struct Row {
    double p50 = 0;
    double p90 = 0;
    size_t frames = 0;
};

Row summarise(std::vector<double> ages, size_t warmup) {
    if (ages.size() <= warmup) return {};
    ages.erase(ages.begin(), ages.begin() + qsizetype(warmup));
    std::sort(ages.begin(), ages.end());
    return {median(ages), ages[ages.size() * 9 / 10], ages.size()};
}

Row throughServer(bool asItRuns, int seconds, qsizetype frameBytes, int intervalMs) {
    MjpegStreamServer::Limits limits;
    if (!asItRuns) {
        limits.capSendBuffer = false;
        limits.maxQueuedFrames = 2;
    }
    MjpegStreamServer server([](const QHostAddress&) { return true; }, limits);
    const quint16 port = server.listen(QHostAddress::LocalHost).value_or(0);
    if (!port) qFatal("no port");
    StreamReader reader;
    QObject::connect(&reader.socket, &QTcpSocket::readyRead, [&] { reader.read(); });
    reader.socket.connectToHost(QHostAddress::LocalHost, port);
    if (!waitUntil([&] { return reader.socket.state() == QAbstractSocket::ConnectedState; }, 5000))
        qFatal("no connection");
    reader.socket.write("GET /stream HTTP/1.1\r\nHost: x\r\n\r\n");
    if (!waitUntil([&] { return server.viewerCount() == 1; }, 5000)) qFatal("no viewer");

    QTimer capture;
    QObject::connect(&capture, &QTimer::timeout, [&] { server.publish(frameAt(frameBytes)); });
    capture.start(intervalMs);
    waitUntil([] { return false; }, seconds * 1000);
    capture.stop();
    return summarise(reader.ages, reader.ages.size() / 5);
}

Row bare(int seconds, qsizetype frameBytes, int intervalMs) {
    QTcpServer listener;
    if (!listener.listen(QHostAddress::LocalHost, 0)) qFatal("no port");
    StreamReader reader;
    reader.skipHead = false;
    QObject::connect(&reader.socket, &QTcpSocket::readyRead, [&] { reader.read(); });
    reader.socket.connectToHost(QHostAddress::LocalHost, listener.serverPort());
    if (!waitUntil([&] { return listener.hasPendingConnections(); }, 5000)) qFatal("no connection");
    std::unique_ptr<QTcpSocket> writer(listener.nextPendingConnection());

    size_t arrived = 0;
    bool inFlight = false;
    QTimer capture;
    QObject::connect(&capture, &QTimer::timeout, [&] {
        if (reader.ages.size() > arrived) {
            arrived = reader.ages.size();
            inFlight = false;
        }
        if (inFlight) return;
        const QByteArray frame = frameAt(frameBytes);
        writer->write("--CorvantaFrame\r\nContent-Type: image/jpeg\r\nContent-Length: " +
                      QByteArray::number(frame.size()) + "\r\n\r\n" + frame + "\r\n");
        inFlight = true;
    });
    capture.start(intervalMs);
    waitUntil([] { return false; }, seconds * 1000);
    capture.stop();
    return summarise(reader.ages, reader.ages.size() / 5);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    clock_.start();
    const int seconds = argc > 1 ? atoi(argv[1]) : 15;
    const qsizetype frameBytes = argc > 2 ? atoll(argv[2]) : 100 * 1024;
    const int intervalMs = argc > 3 ? atoi(argv[3]) : 66;

    const Row limit = bare(seconds, frameBytes, intervalMs);
    const Row now = throughServer(true, seconds, frameBytes, intervalMs);
    const Row before = throughServer(false, seconds, frameBytes, intervalMs);

    std::printf(
        "frame age on arrival: %lld-byte frames published every %d ms, %d s per row, first fifth "
        "skipped\n\n",
        static_cast<long long>(frameBytes), intervalMs, seconds);
    std::printf("%-62s %8s %8s %7s %10s\n", "path", "p50 ms", "p90 ms", "frames", "p50 ratio");
    const auto print = [&](const char* name, const Row& row) {
        std::printf("%-62s %8.0f %8.0f %7zu %10.2f\n", name, row.p50, row.p90, row.frames,
                    limit.p50 > 0 ? row.p50 / limit.p50 : 0.0);
    };
    print("bare limit: the link's own transfer time of one frame", limit);
    print("stream server (send buffer near one frame, one waiting)", now);
    print("stream server before (system send buffer, two waiting)", before);
    std::printf("\ngoal: stream server p50 <= 2 x %d ms + bare p50 = %.0f ms\n", intervalMs,
                2.0 * intervalMs + limit.p50);
    return 0;
}
