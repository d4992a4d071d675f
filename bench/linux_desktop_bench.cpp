// The Linux desktop on a 1920 x 1080 virtual display of its own:
//  1. the limit: the capture process grabbing and encoding every look as fast as it can (no pacing,
//     no skipping, no pointer), its output read and dropped;
//  2. capture at its 30 fps target through the stream server to one loopback viewer (a separate
//     thread with a plain socket), on a moving screen (a window dragged across it at 60 Hz) and on a
//     still one: frames per second delivered against the limit, bytes per second, CPU per frame
//     (capture process + companion), and frame age at the viewer (look time in the frame's comment to
//     arrival);
//  3. remote move latency: the phone's "remoteMove" handed to the input router until XQueryPointer
//     on another connection sees the pointer there, against a bare XTest move polled the same way.
#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include "bench_stats.h"
#include "net/messages.h"
#include "platform/common/qprocess_runner.h"
#include "platform/fake/fake_process_runner.h"
#include "platform/fake/recording_input_injector.h"
#include "platform/fake/recording_key_simulator.h"
#include "platform/linux/x11_desktop_input.h"
#include "platform/linux/xtest_keyboard.h"
#include "remote/input_process.h"
#include "remote/remote_input_router.h"
#include "remote/screen_capture_service.h"
#include "remote/trackpad_handler.h"
#include "support/x11_session.h"

#include <X11/extensions/XTest.h>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

double nowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

// User + system CPU of a process so far, in ms.
double processCpuMs(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) * 1000.0 /
           double(sysconf(_SC_CLK_TCK));
}

double selfCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3 + usage.ru_stime.tv_sec * 1e3 +
           usage.ru_stime.tv_usec / 1e3;
}

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Blocks of many colours, so encoding costs what a real desktop costs rather than a black screen.
void paintBusyScreen(X11Session& x) {
    QList<QColor> bands;
    for (int i = 0; i < 48; ++i)
        bands.append(QColor::fromHsv((i * 37) % 360, 120 + (i * 53) % 136, 90 + (i * 29) % 166));
    x.paintedWindow(QRect(0, 0, kWidth, kHeight), bands);
    const Window text = x.paintedWindow(QRect(200, 150, 1400, 700), {Qt::white});
    const GC gc = XCreateGC(x.display, text, 0, nullptr);
    for (int row = 0; row < 60; ++row) {
        const QByteArray line =
            QByteArray("The quick brown fox jumps over the lazy dog 0123456789 ").repeated(3) +
            QByteArray::number(row);
        XDrawString(x.display, text, gc, 10, 12 + row * 11, line.constData(), int(line.size()));
    }
    XFreeGC(x.display, gc);
    XSync(x.display, False);
}

struct LimitFigures {
    double fps = 0;
    double cpuMsPerFrame = 0;
};

// The capture process at full speed, its output read and dropped.
LimitFigures measureLimit(double seconds) {
    QProcess process;
    process.start(QStringLiteral(SCREEN_CAPTURE_PROGRAM),
                  {QStringLiteral("--interval"), QStringLiteral("0"), QStringLiteral("--keep-alive"),
                   QStringLiteral("0"), QStringLiteral("--no-pointer")});
    process.waitForStarted();
    qint64 bytes = 0;
    int frames = 0;
    QByteArray pending;
    const double start = nowMs();
    double cpu = 0;
    while (nowMs() - start < seconds * 1000) {
        process.waitForReadyRead(100);
        pending += process.readAllStandardOutput();
        while (pending.size() >= 4) {
            const auto* l = reinterpret_cast<const uchar*>(pending.constData());
            const qsizetype size = (qsizetype(l[0]) << 24) | (l[1] << 16) | (l[2] << 8) | l[3];
            if (pending.size() < 4 + size) break;
            bytes += size;
            pending.remove(0, 4 + size);
            ++frames;
        }
        cpu = processCpuMs(process.processId());
    }
    const double elapsed = (nowMs() - start) / 1000;
    process.kill();
    process.waitForFinished();
    std::printf("limit: %d frames in %.2f s, %.1f KiB a frame\n", frames, elapsed,
                frames ? bytes / 1024.0 / frames : 0);
    return {frames / elapsed, frames ? cpu / frames : 0};
}

// A plain-socket viewer on its own thread: frames and their ages.
struct Viewer {
    std::atomic<bool> stop{false};
    std::vector<double> ages;
    std::vector<double> arrivals;
    std::vector<double> sizes;
    double cpuMs = 0;

    void run(quint16 port) {
        const double cpuStart = threadCpuMs();
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return;
        const char request[] = "GET /stream HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        (void)!::write(fd, request, sizeof request - 1);
        timeval timeout{0, 200000};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        QByteArray buffer;
        char chunk[256 * 1024];
        while (!stop) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n == 0) break;
            if (n < 0) continue;
            buffer.append(chunk, n);
            // Every complete frame: its stamp is the 8 bytes after "CVTS".
            for (;;) {
                const qsizetype length = buffer.indexOf("Content-Length: ");
                const qsizetype body = length < 0 ? -1 : buffer.indexOf("\r\n\r\n", length);
                if (body < 0) break;
                const qsizetype size = buffer.mid(length + 16, body - length - 16).toLongLong();
                if (buffer.size() < body + 4 + size) break;
                const QByteArray frame = buffer.mid(body + 4, size);
                buffer.remove(0, body + 4 + size);
                const qsizetype tag = frame.indexOf("CVTS");
                if (tag < 0 || tag + 12 > frame.size()) continue;
                quint64 stamp = 0;
                for (int i = 0; i < 8; ++i) stamp = (stamp << 8) | uchar(frame[tag + 4 + i]);
                const double arrived = nowMs();
                ages.push_back(arrived - double(stamp) / 1e6);
                arrivals.push_back(arrived);
                sizes.push_back(double(frame.size()));
            }
        }
        ::close(fd);
        cpuMs = threadCpuMs() - cpuStart;
    }
};

// A window dragged across the screen at 60 Hz while it lives: every look sees a change.
class MovingWindow {
public:
    explicit MovingWindow(X11Session& x) : m_x(x) {
        m_window = x.paintedWindow(QRect(0, 0, 320, 240), {Qt::yellow, Qt::magenta, Qt::cyan});
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_step = (m_step + 1) % 400;
            XMoveWindow(m_x.display, m_window, 100 + m_step * 3, 100 + (m_step * 2) % 700);
            XFlush(m_x.display);
        });
        m_timer.start(16);
    }
    ~MovingWindow() {
        XDestroyWindow(m_x.display, m_window);
        XSync(m_x.display, False);
    }

private:
    X11Session& m_x;
    Window m_window = 0;
    QTimer m_timer;
    int m_step = 0;
};

void measureStream(X11Session& x, const LimitFigures& limit, double seconds, bool moving) {
    using namespace corvanta;
    platform::QProcessRunner processes;
    remote::ScreenCaptureOptions options;
    options.streamAddress = QHostAddress::LocalHost;
    options.captureCommand = [](int id) {
        return remote::ProcessCommand{
            QStringLiteral(SCREEN_CAPTURE_PROGRAM),
            {QStringLiteral("--display"), QString::number(id), QStringLiteral("--stamp")}};
    };
    options.displayQueryCommand = [] {
        return remote::ProcessCommand{QStringLiteral(SCREEN_CAPTURE_PROGRAM),
                                      {QStringLiteral("--list-displays")}};
    };
    remote::ScreenCaptureService capture(
        processes, [](const QHostAddress&) { return true; }, options);
    std::unique_ptr<MovingWindow> mover = moving ? std::make_unique<MovingWindow>(x) : nullptr;
    const remote::CaptureInfo info = QCoro::waitFor(capture.startCapture(1));
    Viewer viewer;
    std::thread thread([&] { viewer.run(quint16(info.port)); });
    QTest::qWait(1000);  // the first frames and the viewer settle
    const size_t framesBefore = viewer.ages.size();
    const double cpuBefore = selfCpuMs();
    QProcess* helper = capture.findChild<QProcess*>();
    const double helperBefore = helper ? processCpuMs(helper->processId()) : 0;
    const double start = nowMs();
    QTest::qWait(int(seconds * 1000));
    const double elapsed = (nowMs() - start) / 1000;
    const size_t framesAfter = viewer.ages.size();
    const double helperCpu = (helper ? processCpuMs(helper->processId()) : 0) - helperBefore;
    const double selfCpu = selfCpuMs() - cpuBefore;
    viewer.stop = true;
    thread.join();
    QCoro::waitFor(capture.stopCapture());

    mover.reset();
    const std::vector<double> ages(viewer.ages.begin() + long(framesBefore),
                                   viewer.ages.begin() + long(framesAfter));
    double bytes = 0;
    for (size_t i = framesBefore; i < framesAfter; ++i) bytes += viewer.sizes[i];
    const double frames = double(framesAfter - framesBefore);
    const double fps = frames / elapsed;
    const double interval = 1000.0 / 30;
    // The viewer thread is the stand-in phone; its share of our CPU is taken out.
    const double companionCpu = std::max(0.0, selfCpu - viewer.cpuMs * (elapsed / (elapsed + 1.0)));
    std::printf(
        "%s screen, 30 fps target: %.1f fps delivered (limit %.1f fps, ratio %.2f against min(30, limit)), "
        "%.0f KiB/s, %.1f KiB a frame\n",
        moving ? "moving" : "still", fps, limit.fps, fps / std::min(30.0, limit.fps), bytes / 1024 / elapsed,
        frames ? bytes / 1024 / frames : 0);
    std::printf(
        "  CPU per frame: capture process %.2f ms + companion %.2f ms = %.2f ms (limit loop: %.2f ms)\n",
        frames ? helperCpu / frames : 0, frames ? companionCpu / frames : 0,
        frames ? (helperCpu + companionCpu) / frames : 0, limit.cpuMsPerFrame);
    std::printf("  CPU: capture process %.1f %% of a core, companion %.1f %%\n", helperCpu / elapsed / 10,
                companionCpu / elapsed / 10);
    std::printf(
        "  frame age at the viewer: p50 %.1f ms (%.2f intervals; goal <= 1.5), p95 %.1f ms (%.2f "
        "intervals)\n",
        median(ages), median(ages) / interval, percentile(ages, 0.95), percentile(ages, 0.95) / interval);
}

// Until another connection sees the pointer at `target`; the time taken in microseconds.
double pollUntil(Display* watcher, QPoint target, double start) {
    for (;;) {
        Window root = 0, child = 0;
        int x = 0, y = 0, wx = 0, wy = 0;
        unsigned int mask = 0;
        XQueryPointer(watcher, DefaultRootWindow(watcher), &root, &child, &x, &y, &wx, &wy, &mask);
        if (QPoint(x, y) == target) return (nowMs() - start) * 1000;
        if (nowMs() - start > 1000) return 1e6;
    }
}

void measureMoves(X11Session& x, int count) {
    using namespace corvanta;
    platform::XTestKeyboard keys;
    platform::X11DesktopInput input(keys, [] { return std::optional<QRect>(QRect(0, 0, kWidth, kHeight)); });
    platform::RecordingInputInjector injector;
    platform::RecordingKeySimulator keySimulator;
    platform::FakeProcessRunner processes;
    remote::TrackpadHandler trackpad(injector, keySimulator, processes);
    remote::InputProcess unused(remote::ProcessCommand{QStringLiteral("/bin/false"), {}});
    remote::RemoteInputRouter router(trackpad, unused);
    router.setDesktopInput(&input);

    Display* bare = XOpenDisplay(nullptr);
    std::vector<double> ours, limit;
    for (int i = 0; i < count; ++i) {
        const double fx = 0.1 + 0.8 * ((i * 7) % 100) / 100.0;
        const double fy = 0.1 + 0.8 * ((i * 13) % 100) / 100.0;
        const QPoint target = platform::X11DesktopInput::pixelAt(QRect(0, 0, kWidth, kHeight), fx, fy);
        net::RemoteInput move;
        move.type = QStringLiteral("remoteMove");
        move.x = fx;
        move.y = fy;
        double start = nowMs();
        router.handleRemoteInput(move);
        ours.push_back(pollUntil(x.display, target, start));

        const QPoint away = target + QPoint(1, 1);
        start = nowMs();
        XTestFakeMotionEvent(bare, -1, away.x(), away.y(), CurrentTime);
        XFlush(bare);
        limit.push_back(pollUntil(x.display, away, start));
    }
    XCloseDisplay(bare);
    std::printf(
        "remote move, message to pointer moved: p50 %.0f us, p95 %.0f us; bare XTest move: p50 %.0f us, p95 "
        "%.0f us "
        "(ratio p50 %.2f)\n",
        median(ours), percentile(ours, 0.95), median(limit), percentile(limit, 0.95),
        median(ours) / median(limit));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    X11Session x(kWidth, kHeight);
    if (!x.problem().isEmpty()) {
        std::printf("skipped: %s\n", x.problem().constData());
        return 0;
    }
    paintBusyScreen(x);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 6.0;
    const LimitFigures limit = measureLimit(seconds);
    std::printf("limit (grab + encode in a tight loop): %.1f fps, %.2f ms CPU a frame\n", limit.fps,
                limit.cpuMsPerFrame);
    measureStream(x, limit, seconds, true);
    measureStream(x, limit, seconds, false);
    measureMoves(x, 500);
    return 0;
}
