// The Linux capture process of the screen stream. With --list-displays it prints one JSON object
// per display (id, name, width, height, x, y, isMain). Otherwise it writes the display's picture as
// frames to standard output, each a 4-byte big-endian length and a JPEG, until a write fails (the
// reader went away) or --frames were written:
//   --display N     the display with this id; the first one when none has it
//   --interval MS   time between frame starts (66); 0 grabs as fast as it can
//   --quality Q     JPEG quality (70)
//   --frames N      stop after N frames
//   --stamp         each frame carries the monotonic clock of its grab in a JPEG comment
// Grabbing and encoding happen here, outside the companion, so they never hold up its event loop.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include <unistd.h>

#include <QJsonDocument>

#include "jpeg_frame_encoder.h"
#include "randr_displays.h"
#include "shm_screen_grabber.h"
#include "x11_connection.h"

using namespace corvanta::platform;

namespace {

struct Options {
    bool listDisplays = false;
    int display = 0;
    long intervalMs = 66;
    int quality = 70;
    long frames = -1;
    bool stamp = false;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--list-displays") {
            options.listDisplays = true;
        } else if (arg == "--stamp") {
            options.stamp = true;
        } else if (arg == "--display" && hasValue) {
            options.display = std::atoi(argv[++i]);
        } else if (arg == "--interval" && hasValue) {
            options.intervalMs = std::atol(argv[++i]);
        } else if (arg == "--quality" && hasValue) {
            options.quality = std::atoi(argv[++i]);
        } else if (arg == "--frames" && hasValue) {
            options.frames = std::atol(argv[++i]);
        } else {
            std::fprintf(stderr, "Unknown argument: %s\n", arg.c_str());
            return false;
        }
    }
    return options.intervalMs >= 0 && options.quality >= 1 && options.quality <= 100;
}

uint64_t nowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000000000ULL + uint64_t(now.tv_nsec);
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

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    Options options;
    if (!parse(argc, argv, options)) return 2;
    if (const auto problem = X11Connection::sessionProblem()) {
        std::fprintf(stderr, "%s\n", problem->toLocal8Bit().constData());
        return 1;
    }
    const QList<X11Monitor> monitors = listX11Monitors();
    if (options.listDisplays) {
        for (const X11Monitor& monitor : monitors)
            std::printf("%s\n", QJsonDocument(monitor.toJson()).toJson(QJsonDocument::Compact).constData());
        return monitors.isEmpty() ? 1 : 0;
    }
    const std::optional<X11Monitor> monitor = findX11Monitor(monitors, options.display);
    if (!monitor) {
        std::fprintf(stderr, "No X display to capture\n");
        return 1;
    }
    ShmScreenGrabber grabber;
    const QRect area = monitor->geometry;
    if (const auto error = grabber.open(area.x(), area.y(), area.width(), area.height())) {
        std::fprintf(stderr, "%s\n", error->c_str());
        return 1;
    }
    JpegFrameEncoder encoder(options.quality);
    const uint64_t interval = uint64_t(options.intervalMs) * 1000000ULL;
    uint64_t next = nowNs();
    for (long written = 0; options.frames < 0 || written < options.frames; ++written) {
        const uint64_t grabbedAt = nowNs();
        const uint8_t* pixels = grabber.grab();
        if (!pixels) {
            std::fprintf(stderr, "The screen could not be grabbed\n");
            return 1;
        }
        const std::vector<uint8_t>* jpeg =
            encoder.encode(pixels, grabber.width(), grabber.stride(), grabber.height(),
                           options.stamp ? std::optional<uint64_t>(grabbedAt) : std::nullopt);
        if (!jpeg) {
            std::fprintf(stderr, "A frame could not be encoded\n");
            return 1;
        }
        if (!writeFrame(*jpeg)) return 0;  // the reader has gone
        if (interval == 0) continue;
        // Frames start on a fixed beat; a late frame moves the beat on instead of bunching frames up.
        next += interval;
        const uint64_t now = nowNs();
        if (next < now) next = now;
        sleepUntil(next);
    }
    return 0;
}
