#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct pw_buffer;
struct pw_context;
struct pw_core;
struct pw_main_loop;
struct pw_stream;
struct spa_source;

namespace corvanta::platform {

// One screen's pictures from a PipeWire video node, reached through a remote file descriptor (the
// desktop portal's), taken as 32-bit pixels in shared memory. Runs its own main loop until stopped
// or the stream fails.
class PipeWireFrameReader {
public:
    // Pixels in memory order B, G, R, x (or R, G, B, x when `rgbOrder`).
    struct Frame {
        const uint8_t* pixels = nullptr;
        int width = 0;
        int height = 0;
        int stride = 0;
        bool rgbOrder = false;
    };
    using FrameHandler = std::function<void(const Frame&)>;
    using TickHandler = std::function<void()>;

    PipeWireFrameReader();
    ~PipeWireFrameReader();
    PipeWireFrameReader(const PipeWireFrameReader&) = delete;
    PipeWireFrameReader& operator=(const PipeWireFrameReader&) = delete;

    // Connects to node `node` of the remote on `fd` (taken over), asking for at most `maxFps`
    // pictures a second; `onTick` runs every `tickMs`. Returns the error text, empty on success.
    std::string open(int fd, uint32_t node, int maxFps, FrameHandler onFrame, int tickMs, TickHandler onTick);
    // Runs until stop() or a failure; returns the failure's text, empty after stop().
    std::string run();
    void stop();
    void fail(const std::string& error);

    // Called by PipeWire.
    void onProcess();
    void onFormat(uint32_t id, const void* param);
    void onState(int state, const char* error);
    void onTick();

private:
    pw_main_loop* m_loop = nullptr;
    pw_context* m_context = nullptr;
    pw_core* m_core = nullptr;
    pw_stream* m_stream = nullptr;
    spa_source* m_timer = nullptr;
    void* m_listener = nullptr;
    FrameHandler m_onFrame;
    TickHandler m_onTick;
    int m_width = 0;
    int m_height = 0;
    bool m_rgbOrder = false;
    bool m_streaming = false;
    std::string m_error;
};

}  // namespace corvanta::platform
