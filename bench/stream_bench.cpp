// The screen stream's two hot paths, each against its bare limit in the same run:
//  - splitting the capture process's output into frames, against memcpy of the same bytes in the
//    same chunk sizes;
//  - serving 250 KB frames to four loopback viewers through the stream server, against bare socket
//    writes of the same bytes (one frame in flight per socket, as the stream does), and the same
//    again with a fifth viewer that never reads, with the server's resident memory over the run;
//  - the same four viewers as phones on the secure link, each frame sealed on its connection by the
//    host server, against the stream server in the same round;
//  - sealing one frame of a 1080p screen (the computer's cost per viewer) and opening it (the
//    phone's), against memcpy of the same bytes.
// Medians over interleaved rounds.
#include <malloc.h>
#include <sys/resource.h>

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

#include <QWebSocket>

#include "bench_stats.h"
#include "bench_wait.h"
#include "loopback_peers.h"
#include "net/mac_server.h"
#include "net/msg.h"
#include "net/secure/computer_channel.h"
#include "net/secure/phone_channel.h"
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
constexpr int kCapturePaceMs = 33;  // the capture's 30 frames a second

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
        QByteArray frame(kFrameBytes, char('a' + n % 26));
        frame[0] = char(0xFF);  // the splitter takes only what starts as a JPEG
        frame[1] = char(0xD8);
        output += length + frame;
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
    double cpuShare = 0;  // of one core, the whole process (server and viewers) during the run
    qint64 rssStartKiB = 0;
    qint64 rssEndKiB = 0;
};

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Sends a frame every `intervalMs` (0: on every turn of the event loop) until the timer stops.
template <typename Publish>
void publishEvery(QTimer& publisher, int intervalMs, Publish publish) {
    publisher.setTimerType(Qt::PreciseTimer);
    publisher.setInterval(intervalMs);
    QObject::connect(&publisher, &QTimer::timeout, publish);
    publisher.start();
}

// Runs the event loop for `durationMs` while frames are published, and measures what the viewers
// received and the CPU the process used meanwhile.
template <typename Received>
FanOut measureFanOut(int durationMs, const Received& received) {
    FanOut result;
    const qint64 before = received();
    const double cpuBefore = cpuSeconds();
    QElapsedTimer timer;
    timer.start();
    runEventLoop(durationMs);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    result.bytesPerSecond = double(received() - before) / seconds;
    result.cpuShare = (cpuSeconds() - cpuBefore) / seconds;
    return result;
}

qint64 total(const std::vector<std::unique_ptr<Viewer>>& viewers, int count) {
    qint64 sum = 0;
    for (int i = 0; i < count; ++i) sum += viewers[size_t(i)]->received;
    return sum;
}

// The stream server with a frame published every `intervalMs` (0: on every turn of the event loop).
FanOut streamFanOut(bool withStalled, int durationMs, int intervalMs = 0) {
    // Every viewer comes from 127.0.0.1: let all of them in.
    corvanta::remote::MjpegStreamLimits limits;
    limits.viewersPerAddress = kViewers + 1;
    MjpegStreamServer server([](const QHostAddress&) { return true; }, limits);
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
    publishEvery(publisher, intervalMs, [&] { server.publish(frame); });
    spin(200);  // let the stalled viewer fill its buffers

    malloc_trim(0);
    const qint64 rssStart = residentKiB();
    FanOut result = measureFanOut(durationMs, [&] { return total(viewers, kViewers); });
    result.rssStartKiB = rssStart;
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
    const FanOut result = measureFanOut(durationMs, [&] { return total(viewers, kViewers); });
    for (QTcpSocket* socket : accepted) {
        QObject::disconnect(socket, nullptr, nullptr, nullptr);
        socket->abort();
        delete socket;
    }
    return result;
}

// ---- the secure link ---------------------------------------------------------------------------

// A phone on the secure link, resumed with the computer's key, that asks for frames and counts the
// bytes of the sealed messages it receives. Like the plain viewers it does not look inside them:
// opening a frame is the phone's work, measured on its own below.
struct SecureViewer {
    QWebSocket socket;
    corvanta::net::secure::PhoneChannel channel;
    qint64 received = 0;
    bool watching = false;

    SecureViewer(const QByteArray& computerKey)
        : channel(corvanta::net::secure::PhoneChannel::resume(corvanta::net::secure::IdentityKey::generate(),
                                                              computerKey)) {}

    void open(quint16 port) {
        QObject::connect(&socket, &QWebSocket::binaryMessageReceived, [this](const QByteArray& message) {
            if (watching) {
                received += message.size();
                return;
            }
            const corvanta::net::secure::ChannelStep step = channel.receive(message);
            for (const QByteArray& out : step.outgoing) socket.sendBinaryMessage(out);
            // The computer's "pairResult" follows its proof: the connection is paired.
            if (step.message) {
                socket.sendBinaryMessage(
                    *channel.sealText(corvanta::net::Msg::encode(corvanta::net::Msg::watchScreen(true))));
                watching = true;
            }
        });
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/secure").arg(port)));
    }
};

// The host server with the screen frame sent every `intervalMs` (0: on every turn of the event loop).
FanOut secureFanOut(int durationMs, int intervalMs = 0) {
    using namespace corvanta::net;
    const secure::IdentityKey identity = secure::IdentityKey::generate();
    MacServerLimits limits;
    limits.unpairedPerAddress = kViewers;
    MacServer server(std::nullopt, QStringLiteral("Bench PC"), acceptingEveryPhone(QStringLiteral("123456")),
                     limits);
    server.setIdentity(identity);
    const std::optional<quint16> port = server.start({0}, QHostAddress::LocalHost);
    if (!port) qFatal("host server could not listen");
    std::vector<std::unique_ptr<SecureViewer>> viewers;
    for (int i = 0; i < kViewers; ++i) {
        viewers.push_back(std::make_unique<SecureViewer>(identity.publicKey()));
        viewers.back()->open(*port);
    }
    if (!waitUntil([&] { return server.screenWatcherCount() == kViewers; }, 5000)) qFatal("secure viewers missing");

    const QByteArray frame(kFrameBytes, 'j');
    QTimer publisher;
    publishEvery(publisher, intervalMs, [&] { server.sendScreenFrame(frame); });
    spin(200);
    const FanOut result = measureFanOut(durationMs, [&] {
        qint64 bytes = 0;
        for (const auto& viewer : viewers) bytes += viewer->received;
        return bytes;
    });
    publisher.stop();
    server.abort();
    return result;
}

struct SealCost {
    double sealNs = 0;
    double openNs = 0;
    double copyNs = 0;
};

// One 250 KB frame sealed by the computer's end of an established link and opened by the phone's,
// against copying the same bytes into fresh memory; nanoseconds per frame, medians of batches.
SealCost sealCost(int rounds) {
    using namespace corvanta::net::secure;
    const IdentityKey computerIdentity = IdentityKey::generate();
    ComputerChannel computer(
        computerIdentity, [] { return std::variant<QString, Refusal>(QString()); },
        [](const QByteArray&) { return true; });
    PhoneChannel phone = PhoneChannel::resume(IdentityKey::generate(), computerIdentity.publicKey());
    QList<QByteArray> toComputer = phone.receive(computer.hello()).outgoing;
    while (!toComputer.empty()) {
        QList<QByteArray> toPhone;
        for (const QByteArray& message : toComputer) toPhone += computer.receive(message).outgoing;
        toComputer.clear();
        for (const QByteArray& message : toPhone) toComputer += phone.receive(message).outgoing;
    }
    if (!computer.isEstablished() || !phone.isEstablished()) qFatal("no secure link for sealing");

    constexpr int kBatch = 40;
    const QByteArray frame(kFrameBytes, 'j');
    std::vector<double> seal, open, copy;
    QElapsedTimer timer;
    volatile char sink = 0;
    for (int round = 0; round < rounds * 4; ++round) {
        std::vector<QByteArray> sealed;
        timer.start();
        for (int i = 0; i < kBatch; ++i) sealed.push_back(*computer.sealFrame(frame));
        seal.push_back(double(timer.nsecsElapsed()) / kBatch);
        timer.start();
        for (const QByteArray& message : sealed) {
            if (!phone.receive(message).message) qFatal("a sealed frame did not open");
        }
        open.push_back(double(timer.nsecsElapsed()) / kBatch);
        timer.start();
        for (int i = 0; i < kBatch; ++i) {
            std::unique_ptr<char[]> copyOf(new char[size_t(frame.size())]);
            memcpy(copyOf.get(), frame.constData(), size_t(frame.size()));
            sink = sink + copyOf[size_t(i)];
        }
        copy.push_back(double(timer.nsecsElapsed()) / kBatch);
    }
    return {median(seal), median(open), median(copy)};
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

    std::vector<double> stream, bare, stalled, secure, pacedStream, pacedSecure, pacedStreamCpu, pacedSecureCpu;
    std::vector<qint64> growth;
    for (int round = 0; round < rounds; ++round) {
        bare.push_back(bareFanOut(kFanOutMs).bytesPerSecond);
        stream.push_back(streamFanOut(false, kFanOutMs).bytesPerSecond);
        secure.push_back(secureFanOut(kFanOutMs).bytesPerSecond);
        const FanOut plainPaced = streamFanOut(false, kFanOutMs, kCapturePaceMs);
        const FanOut securePaced = secureFanOut(kFanOutMs, kCapturePaceMs);
        pacedStream.push_back(plainPaced.bytesPerSecond);
        pacedStreamCpu.push_back(plainPaced.cpuShare);
        pacedSecure.push_back(securePaced.bytesPerSecond);
        pacedSecureCpu.push_back(securePaced.cpuShare);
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
    std::printf("  secure link, sealed       %8.0f MB/s   ratio %.2f to the bare writes, %.2f to the stream "
                "server (goal >= 0.9)\n",
                median(secure) / 1e6, median(secure) / median(bare), median(secure) / median(stream));
    std::printf("  at the capture's pace (a frame every %d ms, 4 viewers):\n", kCapturePaceMs);
    std::printf("    stream server %6.2f MB/s, %5.1f %% of a core   secure link %6.2f MB/s, %5.1f %% of a core"
                "   ratio %.2f (goal >= 0.9)\n",
                median(pacedStream) / 1e6, median(pacedStreamCpu) * 100, median(pacedSecure) / 1e6,
                median(pacedSecureCpu) * 100, median(pacedSecure) / median(pacedStream));
    std::printf(
        "  resident memory over a %d ms run with the stalled viewer: %+lld KiB (median; min %+lld, max "
        "%+lld)\n",
        kFanOutMs * 2, qlonglong(growth[growth.size() / 2]), qlonglong(growth.front()),
        qlonglong(growth.back()));

    const SealCost cost = sealCost(rounds);
    std::printf("\none 250 KB frame (a busy 1080p screen) on the secure link, per frame (median)\n");
    std::printf("  sealed by the computer %8.1f us   opened by the phone %8.1f us   memcpy %8.1f us\n",
                cost.sealNs / 1e3, cost.openNs / 1e3, cost.copyNs / 1e3);
    std::printf("  sealing at 30 frames/s costs %.2f %% of a core per watching phone; ratio to memcpy %.1f\n",
                cost.sealNs * 30 / 1e7, cost.sealNs / cost.copyNs);
    return 0;
}
