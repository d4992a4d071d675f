// The phone's screen viewer on a 1920 × 1080 JPEG stream at 30 frames a second over loopback: frames
// decoded and shown per second, and the delay from a frame leaving the stream server to its picture
// being set in the view (p50/p95), against decoding the same JPEGs in a tight loop on one thread.
// The frames are real server output read by the viewer's own stream code; each picture carries its
// number in the grey of a corner block, so the delay is matched frame by frame even when frames are
// dropped. Medians over interleaved rounds.
//
//   viewer_bench [rounds] [seconds per round]
#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <vector>

#include "bench_stats.h"
#include "bench_wait.h"
#include "core/app_store.h"
#include "ui/stream/latest_frame_decoder.h"
#include "platform/fake/fake_prefs_store.h"
#include "platform/fake/fake_secret_protector.h"
#include "remote/mjpeg_stream_server.h"
#include "ui/stream/screen_stream.h"

using namespace corvanta;

namespace {

constexpr int kFrames = 30;  // distinct pictures, cycled
constexpr int kIntervalMs = 33;
constexpr int kTag = 48;  // side of the corner block that carries the frame's number

// A desktop-like picture: bands, window frames and lines of "text", different for every number.
QByteArray screenJpeg(int number) {
    QImage picture(1920, 1080, QImage::Format_RGB32);
    picture.fill(QColor(30, 60, 110));
    QPainter painter(&picture);
    for (int window = 0; window < 6; ++window) {
        const QRect frame(100 + window * 260 + number * 3, 80 + window * 120, 900, 560);
        painter.fillRect(frame, QColor(240, 240, 240 - window * 20));
        painter.fillRect(frame.left(), frame.top(), frame.width(), 32, QColor(60, 60, 70));
        painter.setPen(Qt::black);
        for (int line = 0; line < 24; ++line) {
            painter.drawText(frame.left() + 16, frame.top() + 56 + line * 20,
                             QStringLiteral("Line %1 of window %2, frame %3: the quick brown fox")
                                 .arg(line)
                                 .arg(window)
                                 .arg(number));
        }
    }
    painter.fillRect(0, 0, kTag, kTag, QColor::fromRgb(number * 8, number * 8, number * 8));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG");
    return bytes;
}

// The picture may be decoded at a fraction of its size.
int tagOf(const QImage& picture) {
    const int at = kTag / 2 * picture.width() / 1920;
    return (qGray(picture.pixel(at, at)) + 4) / 8;
}

QImage decode(QByteArray jpeg) {
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    return reader.read();
}

// Decodes per second in a tight loop, one thread.
double tightLoopDecodesPerSecond(const std::vector<QByteArray>& frames, double seconds) {
    QElapsedTimer timer;
    timer.start();
    int decoded = 0;
    while (timer.elapsed() < seconds * 1000) {
        if (decode(frames[decoded % frames.size()]).isNull()) qFatal("frame does not decode");
        ++decoded;
    }
    return decoded / (double(timer.nsecsElapsed()) / 1e9);
}

struct ViewerRound {
    double shownPerSecond = 0;
    double receivedPerSecond = 0;
    double sentPerSecond = 0;
    double p50Ms = 0;
    double p95Ms = 0;
    double arrivalP50Ms = 0;  // leaving the server → its last byte read by the viewer
    qint64 dropped = 0;
};

ViewerRound viewerRound(const std::vector<QByteArray>& frames, double seconds, int displayWidth) {
    remote::MjpegStreamServer server([](const QHostAddress&) { return true; });
    const auto port = server.listen(QHostAddress::LocalHost);
    if (!port) qFatal("no loopback port");

    platform::FakePrefsStore prefs;
    platform::FakeSecretProtector secrets;
    AppStore store(false, AppStore::Platform{prefs, secrets});
    if (!waitUntil([&] { return store.ready(); }, 5000)) qFatal("store not ready");
    store.session().localIp = QStringLiteral("127.0.0.1");
    store.session().screenSharePort = *port;
    store.session().remoteScreenShareActive = true;

    using Clock = std::chrono::steady_clock;
    std::vector<Clock::time_point> sentAt(frames.size());
    std::vector<double> delaysMs;
    std::vector<double> arrivalsMs;
    std::vector<Clock::time_point> sentBySequence;
    ScreenStream stream;
    // The stream server drops nothing for a viewer that keeps up (checked below), so the n-th frame
    // read is the n-th sent.
    QObject::connect(&stream, &ScreenStream::framesReceivedChanged, [&] {
        const qsizetype n = stream.framesReceived() - 1;
        if (n < qsizetype(sentBySequence.size()))
            arrivalsMs.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - sentBySequence[n]).count());
    });
    QObject::connect(&stream, &ScreenStream::imageChanged, [&] {
        if (stream.image().isNull()) return;
        const auto now = Clock::now();
        const int tag = tagOf(stream.image());
        if (tag < 0 || tag >= int(frames.size())) qFatal("unknown frame %d", tag);
        delaysMs.push_back(std::chrono::duration<double, std::milli>(now - sentAt[tag]).count());
    });
    stream.setDisplayWidth(displayWidth);
    stream.setStore(&store);
    if (!waitUntil([&] { return server.viewerCount() == 1; }, 5000)) qFatal("viewer did not connect");

    int sent = 0;
    QTimer pace;
    pace.setTimerType(Qt::PreciseTimer);
    QObject::connect(&pace, &QTimer::timeout, [&] {
        const int index = sent % int(frames.size());
        sentAt[index] = Clock::now();
        sentBySequence.push_back(sentAt[index]);
        server.publish(frames[index]);
        ++sent;
    });
    // Settle first: the first frames pay for the connection and the decoder thread's start.
    pace.start(kIntervalMs);
    spin(1000);
    const int shownBefore = stream.framesShown();
    const int receivedBefore = stream.framesReceived();
    const int sentBefore = sent;
    delaysMs.clear();
    arrivalsMs.clear();
    QElapsedTimer timer;
    timer.start();
    spin(int(seconds * 1000));
    const double elapsed = double(timer.nsecsElapsed()) / 1e9;
    pace.stop();

    ViewerRound round;
    round.shownPerSecond = (stream.framesShown() - shownBefore) / elapsed;
    round.receivedPerSecond = (stream.framesReceived() - receivedBefore) / elapsed;
    round.sentPerSecond = (sent - sentBefore) / elapsed;
    round.dropped = (stream.framesReceived() - receivedBefore) - (stream.framesShown() - shownBefore);
    if (sent - stream.framesReceived() > 1)
        std::printf("  (the server dropped frames: arrival times are off)\n");
    round.arrivalP50Ms = median(arrivalsMs);
    std::sort(delaysMs.begin(), delaysMs.end());
    if (!delaysMs.empty()) {
        round.p50Ms = delaysMs[delaysMs.size() / 2];
        round.p95Ms = delaysMs[std::min(delaysMs.size() - 1, delaysMs.size() * 95 / 100)];
    }
    return round;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const double seconds = argc > 2 ? std::max(1.0, atof(argv[2])) : 5.0;

    std::vector<QByteArray> frames;
    qsizetype bytes = 0;
    for (int n = 0; n < kFrames; ++n) {
        frames.push_back(screenJpeg(n));
        bytes += frames.back().size();
        if (tagOf(decode(frames.back())) != n) qFatal("frame %d does not carry its number", n);
    }
    std::printf(
        "1920x1080 JPEG frames: %d distinct, %lld KB on average; sent every %d ms; %d rounds of %.0f s\n",
        kFrames, qlonglong(bytes / kFrames / 1000), kIntervalMs, rounds, seconds);

    // At full size (a view as wide as the screen it shows, or zoomed in), and in the desktop phone
    // window's 390-pixel-wide view, where frames are decoded at a quarter of their size.
    struct Variant {
        const char* name;
        int displayWidth;
        std::vector<double> shown, sent, p50, p95, arrival, dropped;
    };
    std::vector<Variant> variants{{"full size", 0, {}, {}, {}, {}, {}, {}},
                                  {"390 px wide", 390, {}, {}, {}, {}, {}, {}}};
    std::vector<double> tight, decodeMs;
    for (int r = 0; r < rounds; ++r) {
        const double rate = tightLoopDecodesPerSecond(frames, 2.0);
        tight.push_back(rate);
        decodeMs.push_back(1000.0 / rate);
        std::printf("  round %d: tight loop %.1f decodes/s\n", r + 1, rate);
        for (Variant& variant : variants) {
            const ViewerRound round = viewerRound(frames, seconds, variant.displayWidth);
            variant.shown.push_back(round.shownPerSecond);
            variant.sent.push_back(round.sentPerSecond);
            variant.p50.push_back(round.p50Ms);
            variant.p95.push_back(round.p95Ms);
            variant.arrival.push_back(round.arrivalP50Ms);
            variant.dropped.push_back(double(round.dropped));
            std::printf(
                "    %-12s sent %.1f/s, received %.1f/s, shown %.1f/s, dropped %lld, delay p50 %.1f ms "
                "p95 %.1f ms (read by %.1f ms)\n",
                variant.name, round.sentPerSecond, round.receivedPerSecond, round.shownPerSecond,
                qlonglong(round.dropped), round.p50Ms, round.p95Ms, round.arrivalP50Ms);
        }
    }
    const double limitMs = kIntervalMs + median(decodeMs);
    std::printf("\n%-52s %10s %10s\n", "median over rounds", "value", "ratio");
    std::printf("%-52s %10.1f %10s\n", "tight-loop full-size decodes per second (bare limit)", median(tight),
                "1.00");
    std::printf("%-52s %10.1f %10s\n", "one full-size decode, ms", median(decodeMs), "");
    std::printf("%-52s %10.1f %10s\n", "frame interval + one decode, ms (delay limit)", limitMs, "1.00");
    for (const Variant& variant : variants) {
        std::printf("viewer, %s:\n", variant.name);
        std::printf("  %-50s %10.1f %10.2f\n", "frames shown per second (ratio to tight loop)",
                    median(variant.shown), median(variant.shown) / median(tight));
        std::printf("  %-50s %10.1f %10.2f\n", "frames shown per second (ratio to sent)",
                    median(variant.shown), median(variant.shown) / median(variant.sent));
        std::printf("  %-50s %10.1f %10.2f\n", "delay p50, ms (ratio to limit)", median(variant.p50),
                    median(variant.p50) / limitMs);
        std::printf("  %-50s %10.1f %10.2f\n", "delay p95, ms (ratio to limit)", median(variant.p95),
                    median(variant.p95) / limitMs);
        std::printf("  %-50s %10.1f %10s\n", "of it, until the last byte is read, p50 ms",
                    median(variant.arrival), "");
        std::printf("  %-50s %10.0f %10s\n", "frames dropped per round (never queued)",
                    median(variant.dropped), "");
    }
    return 0;
}
