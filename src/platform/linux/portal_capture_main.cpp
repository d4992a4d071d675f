// The capture process of the screen stream on a Wayland desktop. The companion holds the portal
// session and hands this process a PipeWire connection of its own; here its pictures become frames
// on standard output, each a 4-byte big-endian length and a JPEG, until a write fails (the reader
// went away), the stream ends, or --frames were written:
//   --pipewire-fd FD   the portal's PipeWire remote, inherited
//   --node ID          the screen's stream node
//   --interval MS      least time between frames (66)
//   --quality Q        JPEG quality (70)
//   --frames N         stop after N frames
//   --stamp            each frame carries the monotonic clock of its picture in a JPEG comment
// A still screen sends no pictures; the last frame is sent again every second so viewers that just
// came see it. With --list-displays [--size WxH] it prints the one shared screen as a JSON object
// (id, name, width, height, x, y, isMain): the desktop's own dialog chooses the screen. With
// --unavailable TEXT it only says why there is nothing to capture and fails.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <unistd.h>

#include "jpeg_frame_encoder.h"
#include "pipewire_frame_reader.h"

using namespace corvanta::platform;

namespace {

constexpr uint64_t kKeepAliveNs = 1000000000ULL;

struct Options {
    bool listDisplays = false;
    int width = 1920;
    int height = 1080;
    int fd = -1;
    long node = -1;
    long intervalMs = 66;
    int quality = 70;
    long frames = -1;
    bool stamp = false;
    std::string unavailable;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--list-displays") {
            options.listDisplays = true;
        } else if (arg == "--stamp") {
            options.stamp = true;
        } else if (arg == "--unavailable" && hasValue) {
            options.unavailable = argv[++i];
        } else if (arg == "--size" && hasValue) {
            if (std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) != 2) return false;
        } else if (arg == "--pipewire-fd" && hasValue) {
            options.fd = std::atoi(argv[++i]);
        } else if (arg == "--node" && hasValue) {
            options.node = std::atol(argv[++i]);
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
    return options.intervalMs >= 1 && options.quality >= 1 && options.quality <= 100 && options.width > 0 &&
           options.height > 0;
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

// Paces the stream's pictures into frames: at most one per interval, the newest one kept (copied)
// when it comes too early, and the last frame again after a second without a new one.
class FrameWriter {
public:
    FrameWriter(const Options& options, PipeWireFrameReader& reader)
        : m_options(options), m_reader(reader), m_encoder(options.quality) {}

    void onFrame(const PipeWireFrameReader::Frame& frame) {
        const uint64_t now = nowNs();
        if (now - m_lastSentNs >= uint64_t(m_options.intervalMs) * 1000000ULL) {
            send(frame.pixels, frame.width, frame.stride, frame.height, frame.rgbOrder, now);
            m_pending = false;
            return;
        }
        m_held.resize(size_t(frame.stride) * size_t(frame.height));
        std::memcpy(m_held.data(), frame.pixels, m_held.size());
        m_heldFrame = frame;
        m_heldAtNs = now;
        m_pending = true;
    }

    void onTick() {
        const uint64_t now = nowNs();
        if (m_pending && now - m_lastSentNs >= uint64_t(m_options.intervalMs) * 1000000ULL) {
            m_pending = false;
            send(m_held.data(), m_heldFrame.width, m_heldFrame.stride, m_heldFrame.height,
                 m_heldFrame.rgbOrder, m_heldAtNs);
        } else if (!m_lastJpeg.empty() && now - m_lastSentNs >= kKeepAliveNs) {
            write(m_lastJpeg, now);
        }
    }

private:
    void send(const uint8_t* pixels, int width, int stride, int height, bool rgbOrder, uint64_t pictureNs) {
        const uint8_t* bgrx = pixels;
        if (rgbOrder) {
            // The encoder takes B, G, R, x; R and B swap places row by row.
            m_swapped.resize(size_t(width) * 4 * size_t(height));
            for (int y = 0; y < height; ++y) {
                const uint8_t* in = pixels + size_t(y) * size_t(stride);
                uint8_t* out = m_swapped.data() + size_t(y) * size_t(width) * 4;
                for (int x = 0; x < width; ++x, in += 4, out += 4) {
                    out[0] = in[2];
                    out[1] = in[1];
                    out[2] = in[0];
                    out[3] = in[3];
                }
            }
            bgrx = m_swapped.data();
            stride = width * 4;
        }
        const std::vector<uint8_t>* jpeg = m_encoder.encode(
            bgrx, width, stride, height, m_options.stamp ? std::optional<uint64_t>(pictureNs) : std::nullopt);
        if (!jpeg) {
            m_reader.fail("JPEG encoding failed");
            return;
        }
        m_lastJpeg = *jpeg;
        write(m_lastJpeg, nowNs());
    }

    void write(const std::vector<uint8_t>& jpeg, uint64_t now) {
        const uint32_t n = uint32_t(jpeg.size());
        const uint8_t length[4] = {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
        if (!writeAll(length, 4) || !writeAll(jpeg.data(), jpeg.size())) {
            m_reader.stop();  // the reader went away: a normal end
            return;
        }
        m_lastSentNs = now;
        if (m_options.frames > 0 && ++m_written >= m_options.frames) m_reader.stop();
    }

    const Options& m_options;
    PipeWireFrameReader& m_reader;
    JpegFrameEncoder m_encoder;
    std::vector<uint8_t> m_lastJpeg;
    std::vector<uint8_t> m_held;
    std::vector<uint8_t> m_swapped;
    PipeWireFrameReader::Frame m_heldFrame;
    uint64_t m_heldAtNs = 0;
    uint64_t m_lastSentNs = 0;
    bool m_pending = false;
    long m_written = 0;
};

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    Options options;
    if (!parse(argc, argv, options)) return 2;
    if (!options.unavailable.empty()) {
        std::fprintf(stderr, "%s\n", options.unavailable.c_str());
        return 1;
    }
    if (options.listDisplays) {
        std::printf(
            "{\"id\":0,\"name\":\"Shared screen\",\"width\":%d,\"height\":%d,\"x\":0,\"y\":0,"
            "\"isMain\":true}\n",
            options.width, options.height);
        return 0;
    }
    if (options.fd < 0 || options.node < 0) {
        std::fprintf(stderr, "Give the portal's PipeWire remote with --pipewire-fd and --node\n");
        return 2;
    }
    PipeWireFrameReader reader;
    FrameWriter writer(options, reader);
    const int maxFps = std::max(1, int(1000 / options.intervalMs));
    const int tickMs = int(std::min<long>(options.intervalMs, 250));
    std::string error = reader.open(
        options.fd, uint32_t(options.node), maxFps,
        [&writer](const PipeWireFrameReader::Frame& frame) { writer.onFrame(frame); }, tickMs,
        [&writer] { writer.onTick(); });
    if (error.empty()) error = reader.run();
    if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
