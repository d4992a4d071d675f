// The screen stream's two hot paths, each against its bare limit in the same run:
//  - splitting the capture process's output into frames, against memcpy of the same bytes in the
//    same chunk sizes;
//  - serving 250 KB frames to four loopback viewers through the stream server, against bare socket
//    writes of the same bytes (one frame in flight per socket, as the stream does), and the same
//    again with a fifth viewer that never reads, with the server's resident memory over the run.
// Medians over interleaved rounds.
#include <malloc.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench_stats.h"
#include "bench_wait.h"
#include "remote/frame_splitter.h"
#include "remote/mjpeg_stream_server.h"
#include "remote/stream_viewer.h"

using corvanta::remote::FrameSplitter;
using corvanta::remote::MjpegStreamServer;
using corvanta::remote::StreamViewer;

namespace {

constexpr qsizetype kFrameBytes = 250 * 1000;
constexpr int kViewers = 4;
constexpr int kFanOutMs = 1500;

qint64 residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

// ---- splitting ------------------------------------------------------------------------------

// 40 frames of 250 KB as the capture process writes them, cut as a pipe delivers them.
std::vector<QByteArray> captureOutput() {
    QByteArray output;
    for (int n = 0; n < 40; ++n) {
        QByteArray length(4, '\0');
        qToBigEndian<quint32>(quint32(kFrameBytes), length.data());
        output += length + QByteArray(kFrameBytes, char('a' + n % 26));
    }
    std::vector<QByteArray> chunks;
    for (qsizetype at = 0; at < output.size(); at += 65536) chunks.push_back(output.mid(at, 65536));
    return chunks;
}

double splitSeconds(const std::vector<QByteArray>& chunks) {
    QElapsedTimer timer;
    timer.start();
    FrameSplitter splitter;
    qsizetype frames = 0;
    for (const QByteArray& chunk : chunks) frames += splitter.append(chunk).size();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (frames != 40) qFatal("split %lld frames", qlonglong(frames));
    return seconds;
}

double memcpySeconds(const std::vector<QByteArray>& chunks) {
    QElapsedTimer timer;
    timer.start();
    // A fresh destination per frame, as the splitter has, so both pay for the same fresh memory.
    std::unique_ptr<char[]> destination;
    qsizetype filled = kFrameBytes + 4;
    volatile char sink = 0;
    for (const QByteArray& chunk : chunks) {
        qsizetype at = 0;
        while (at < chunk.size()) {
            if (filled == kFrameBytes + 4) {
                if (destination) sink = sink + destination[kFrameBytes - 1];
                destination.reset(new char[kFrameBytes + 4]);
                filled = 0;
            }
            const qsizetype take = std::min(chunk.size() - at, kFrameBytes + 4 - filled);
            memcpy(destination.get() + filled, chunk.constData() + at, size_t(take));
            filled += take;
            at += take;
        }
    }
    return double(timer.nsecsElapsed()) / 1e9;
}

// ---- fan-out --------------------------------------------------------------------------------

// A loopback client that counts what it receives, or never reads at all.
struct Viewer {
    QTcpSocket socket;
    qint64 received = 0;

    bool open(quint16 port, bool reads) {
        if (!reads) socket.setReadBufferSize(4096);
        if (reads)
            QObject::connect(&socket, &QTcpSocket::readyRead,
                             [this] { received += socket.readAll().size(); });
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (!socket.waitForConnected(5000)) return false;
        socket.write("GET /stream HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        return true;
    }
};

struct FanOut {
    double bytesPerSecond = 0;
    qint64 rssStartKiB = 0;
    qint64 rssEndKiB = 0;
};

qint64 total(const std::vector<std::unique_ptr<Viewer>>& viewers, int count) {
    qint64 sum = 0;
    for (int i = 0; i < count; ++i) sum += viewers[size_t(i)]->received;
    return sum;
}

// The stream server with a frame published on every turn of the event loop.
FanOut streamFanOut(bool withStalled, int durationMs) {
    MjpegStreamServer server([](const QHostAddress&) { return true; });
    const quint16 port = *server.listen(QHostAddress::LocalHost);
    std::vector<std::unique_ptr<Viewer>> viewers;
    for (int i = 0; i < kViewers + (withStalled ? 1 : 0); ++i) {
        viewers.push_back(std::make_unique<Viewer>());
        if (!viewers.back()->open(port, i < kViewers)) qFatal("no viewer");
    }
    if (!waitUntil([&] { return server.viewerCount() == int(viewers.size()); }, 5000))
        qFatal("viewers missing");

    const QByteArray frame(kFrameBytes, 'j');
    QTimer publisher;
    publisher.setInterval(0);
    QObject::connect(&publisher, &QTimer::timeout, [&] { server.publish(frame); });
    publisher.start();
    spin(200);  // let the stalled viewer fill its buffers

    FanOut result;
    malloc_trim(0);
    result.rssStartKiB = residentKiB();
    const qint64 before = total(viewers, kViewers);
    QElapsedTimer timer;
    timer.start();
    spin(durationMs);
    result.bytesPerSecond = double(total(viewers, kViewers) - before) / (double(timer.nsecsElapsed()) / 1e9);
    malloc_trim(0);
    result.rssEndKiB = residentKiB();
    publisher.stop();
    server.close();
    return result;
}

// The bare limit: the same framing written straight to each accepted socket, the next frame as soon
// as the previous one has left its buffer.
FanOut bareFanOut(int durationMs) {
    QTcpServer listener;
    listener.listen(QHostAddress::LocalHost, 0);
    std::vector<std::unique_ptr<Viewer>> viewers;
    std::vector<QTcpSocket*> accepted;
    for (int i = 0; i < kViewers; ++i) {
        viewers.push_back(std::make_unique<Viewer>());
        if (!viewers.back()->open(listener.serverPort(), true)) qFatal("no viewer");
        if (!waitUntil([&] { return listener.hasPendingConnections(); }, 5000)) qFatal("no connection");
        accepted.push_back(listener.nextPendingConnection());
    }
    const QByteArray frame(kFrameBytes, 'j');
    const QByteArray head = StreamViewer::partHead(frame.size());
    const auto writeFrame = [&](QTcpSocket* socket) {
        socket->write(head);
        socket->write(frame);
        socket->write("\r\n", 2);
    };
    for (QTcpSocket* socket : accepted) {
        QObject::connect(socket, &QTcpSocket::bytesWritten, [=] {
            if (socket->bytesToWrite() == 0) writeFrame(socket);
        });
        socket->write(StreamViewer::responseHead());
        writeFrame(socket);
    }
    spin(200);
    FanOut result;
    const qint64 before = total(viewers, kViewers);
    QElapsedTimer timer;
    timer.start();
    spin(durationMs);
    result.bytesPerSecond = double(total(viewers, kViewers) - before) / (double(timer.nsecsElapsed()) / 1e9);
    for (QTcpSocket* socket : accepted) {
        QObject::disconnect(socket, nullptr, nullptr, nullptr);
        socket->abort();
        delete socket;
    }
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    const std::vector<QByteArray> chunks = captureOutput();
    std::vector<double> split, copy;
    for (int round = 0; round < rounds * 4; ++round) {
        split.push_back(splitSeconds(chunks));
        copy.push_back(memcpySeconds(chunks));
    }
    const double bytes = double(chunks.size()) * 65536;
    const double splitRate = bytes / median(split) / 1e6;
    const double copyRate = bytes / median(copy) / 1e6;
    std::printf("frame splitting, 40 x 250 KB in 64 KiB chunks (median of %d)\n", rounds * 4);
    std::printf("  splitter %8.0f MB/s   memcpy %8.0f MB/s   ratio %.2f (goal >= 0.5)\n\n", splitRate,
                copyRate, splitRate / copyRate);

    std::vector<double> stream, bare, stalled;
    std::vector<qint64> growth;
    for (int round = 0; round < rounds; ++round) {
        bare.push_back(bareFanOut(kFanOutMs).bytesPerSecond);
        stream.push_back(streamFanOut(false, kFanOutMs).bytesPerSecond);
        const FanOut withStalled = streamFanOut(true, kFanOutMs * 2);
        stalled.push_back(withStalled.bytesPerSecond);
        growth.push_back(withStalled.rssEndKiB - withStalled.rssStartKiB);
    }
    std::sort(growth.begin(), growth.end());
    std::printf("fan-out of 250 KB frames to %d loopback viewers (median of %d rounds)\n", kViewers, rounds);
    std::printf("  bare socket writes        %8.0f MB/s\n", median(bare) / 1e6);
    std::printf("  stream server             %8.0f MB/s   ratio %.2f (goal >= 0.7)\n", median(stream) / 1e6,
                median(stream) / median(bare));
    std::printf("  stream + 1 stalled viewer %8.0f MB/s   ratio %.2f (goal >= 0.7)\n", median(stalled) / 1e6,
                median(stalled) / median(bare));
    std::printf(
        "  resident memory over a %d ms run with the stalled viewer: %+lld KiB (median; min %+lld, max "
        "%+lld)\n",
        kFanOutMs * 2, qlonglong(growth[growth.size() / 2]), qlonglong(growth.front()),
        qlonglong(growth.back()));
    return 0;
}
