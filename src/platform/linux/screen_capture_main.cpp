// The Linux capture process of the screen stream. With --list-displays it prints one JSON object
// per display (id, name, width, height, x, y, isMain). Otherwise it writes the display's picture, with
// the pointer drawn in, as frames to standard output, each a 4-byte big-endian length and a JPEG,
// until a write fails (the reader went away) or --frames were written:
//   --display N      the display with this id; the first one when none has it
//   --interval MS    the shortest time between looks at the screen (33); longer while looking costs
//                    more than a share of a core; 0 looks as fast as it can
//   --keep-alive MS  a still screen is sent again after this long (1000); 0 sends every look
//   --quality Q      JPEG quality (70)
//   --frames N       stop after N frames
//   --stamp          each frame carries the monotonic clock of its look in a JPEG comment
//   --no-pointer     leaves the pointer out
// A look sends nothing when the screen (DAMAGE, then a compare with the last picture) and the pointer
// are as they were. The display's bounds are read again every half second (RandR sends no notice
// for every kind of change); a display that moved or changed size is captured where it is now, so
// the frames take its new size. Grabbing and encoding happen here, outside the companion, so they
// never hold up its event loop.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <QJsonDocument>

#include "cursor_overlay.h"
#include "damage_tracker.h"
#include "frame_pacer.h"
#include "jpeg_frame_encoder.h"
#include "randr_displays.h"
#include "shm_screen_grabber.h"
#include "x11_connection.h"

using namespace corvanta::platform;

namespace {

constexpr uint64_t kMonitorCheckNs = 500'000'000;

struct Options {
    bool listDisplays = false;
    int display = 0;
    long intervalMs = 33;
    long keepAliveMs = 1000;
    int quality = 70;
    long frames = -1;
    bool stamp = false;
    bool pointer = true;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--list-displays") {
            options.listDisplays = true;
        } else if (arg == "--stamp") {
            options.stamp = true;
        } else if (arg == "--no-pointer") {
            options.pointer = false;
        } else if (arg == "--display" && hasValue) {
            options.display = std::atoi(argv[++i]);
        } else if (arg == "--interval" && hasValue) {
            options.intervalMs = std::atol(argv[++i]);
        } else if (arg == "--keep-alive" && hasValue) {
            options.keepAliveMs = std::atol(argv[++i]);
        } else if (arg == "--quality" && hasValue) {
            options.quality = std::atoi(argv[++i]);
        } else if (arg == "--frames" && hasValue) {
            options.frames = std::atol(argv[++i]);
        } else {
            std::fprintf(stderr, "Unknown argument: %s\n", arg.c_str());
            return false;
        }
    }
    return options.intervalMs >= 0 && options.keepAliveMs >= 0 && options.quality >= 1 &&
           options.quality <= 100;
}

uint64_t clockNs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return uint64_t(now.tv_sec) * 1000000000ULL + uint64_t(now.tv_nsec);
}

uint64_t nowNs() {
    return clockNs(CLOCK_MONOTONIC);
}

bool writeAll(const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool writeFrame(const std::vector<uint8_t>& jpeg) {
    const uint32_t n = uint32_t(jpeg.size());
    const uint8_t length[4] = {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
    return writeAll(length, 4) && writeAll(jpeg.data(), jpeg.size());
}

void sleepUntil(uint64_t deadlineNs) {
    const timespec at{time_t(deadlineNs / 1000000000ULL), long(deadlineNs % 1000000000ULL)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

// One display being captured: its grabber, what tells of changes on it, and its last picture.
struct Capture {
    QRect monitor;
    std::unique_ptr<ShmScreenGrabber> grabber;
    std::unique_ptr<DamageTracker> damage;
    std::unique_ptr<CursorOverlay> cursor;
    std::vector<uint8_t> screen;  // the last grab, without the pointer
    std::vector<uint8_t> frame;   // what is encoded
    bool fresh = true;            // nothing grabbed yet

    std::optional<std::string> open(const QRect& area) {
        damage.reset();
        cursor.reset();
        grabber = std::make_unique<ShmScreenGrabber>();
        if (auto error = grabber->open(area.x(), area.y(), area.width(), area.height())) return error;
        monitor = area;
        damage = std::make_unique<DamageTracker>(grabber->connection(), grabber->root());
        cursor = std::make_unique<CursorOverlay>(grabber->connection());
        screen.assign(size_t(grabber->stride()) * size_t(grabber->height()), 0);
        fresh = true;
        return std::nullopt;
    }

    // True when the screen shows something else than at the last call; null pixels on failure.
    std::optional<bool> look() {
        if (!damage->takeDamage()) return false;
        const uint8_t* pixels = grabber->grab();
        if (!pixels) return std::nullopt;
        // Damage also comes from drawing the same pixels again; the compare keeps that from costing
        // a frame.
        if (!fresh && std::memcmp(pixels, screen.data(), screen.size()) == 0) return false;
        std::memcpy(screen.data(), pixels, screen.size());
        fresh = false;
        return true;
    }
};

// The display's bounds as RandR has them now; none when the server cannot be asked.
std::optional<QRect> currentBounds(int display) {
    const std::optional<X11Monitor> monitor = findX11Monitor(listX11Monitors(), display);
    if (!monitor) return std::nullopt;
    return monitor->geometry;
}

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    Options options;
    if (!parse(argc, argv, options)) return 2;
    if (const auto problem = X11Connection::sessionProblem()) {
        std::fprintf(stderr, "%s\n", problem->toLocal8Bit().constData());
        return 1;
    }
    if (options.listDisplays) {
        const QList<X11Monitor> monitors = listX11Monitors();
        for (const X11Monitor& monitor : monitors)
            std::printf("%s\n", QJsonDocument(monitor.toJson()).toJson(QJsonDocument::Compact).constData());
        return monitors.isEmpty() ? 1 : 0;
    }
    const std::optional<QRect> bounds = currentBounds(options.display);
    if (!bounds) {
        std::fprintf(stderr, "No X display to capture\n");
        return 1;
    }
    Capture capture;
    if (const auto error = capture.open(*bounds)) {
        std::fprintf(stderr, "%s\n", error->c_str());
        return 1;
    }
    JpegFrameEncoder encoder(options.quality);
    FramePacer pacer(
        {uint64_t(options.intervalMs) * 1000000ULL, uint64_t(options.keepAliveMs) * 1000000ULL, 0.6});
    uint64_t nextMonitorCheck = nowNs() + kMonitorCheckNs;
    bool grabFailed = false;
    for (long written = 0; options.frames < 0 || written < options.frames;) {
        const uint64_t lookedAt = nowNs();
        const uint64_t cpuBefore = clockNs(CLOCK_PROCESS_CPUTIME_ID);
        if (grabFailed || lookedAt >= nextMonitorCheck) {
            nextMonitorCheck = lookedAt + kMonitorCheckNs;
            const std::optional<QRect> now = currentBounds(options.display);
            if (now && *now != capture.monitor) {
                if (const auto error = capture.open(*now)) {
                    std::fprintf(stderr, "%s\n", error->c_str());
                    return 1;
                }
                std::fprintf(stderr, "The display is now %dx%d at %d,%d\n", now->width(), now->height(),
                             now->x(), now->y());
            } else if (grabFailed) {
                std::fprintf(stderr, "The screen could not be grabbed\n");
                return 1;
            }
        }
        const std::optional<bool> screenChanged = capture.look();
        grabFailed = !screenChanged;
        if (grabFailed) continue;  // the display may have changed under the grab: look at it again
        const bool pointerChanged = options.pointer && capture.cursor->update();
        const bool send = pacer.shouldSend(*screenChanged || pointerChanged, lookedAt);
        if (send) {
            const ShmScreenGrabber& grabber = *capture.grabber;
            capture.frame = capture.screen;
            if (options.pointer)
                capture.cursor->drawOnto(capture.frame.data(), grabber.width(), grabber.height(),
                                         grabber.stride(), grabber.x(), grabber.y());
            const std::vector<uint8_t>* jpeg =
                encoder.encode(capture.frame.data(), grabber.width(), grabber.stride(), grabber.height(),
                               options.stamp ? std::optional<uint64_t>(lookedAt) : std::nullopt);
            if (!jpeg) {
                std::fprintf(stderr, "A frame could not be encoded\n");
                return 1;
            }
            if (!writeFrame(*jpeg)) return 0;  // the reader has gone
            ++written;
        }
        pacer.looked(lookedAt, clockNs(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore, send);
        const uint64_t interval = pacer.intervalNs();
        if (interval == 0) continue;
        // Looks start on a beat; a late look moves the beat on instead of bunching looks up.
        const uint64_t next = lookedAt + interval;
        if (next > nowNs()) sleepUntil(next);
    }
    return 0;
}
