#include "pipewire_frame_reader.h"

#include <cstring>
#include <ctime>

#include <pipewire/pipewire.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

namespace corvanta::platform {

namespace {

PipeWireFrameReader* readerOf(void* data) {
    return static_cast<PipeWireFrameReader*>(data);
}

void onProcessThunk(void* data) {
    readerOf(data)->onProcess();
}

void onParamChangedThunk(void* data, uint32_t id, const spa_pod* param) {
    readerOf(data)->onFormat(id, param);
}

void onStateChangedThunk(void* data, pw_stream_state, pw_stream_state state, const char* error) {
    readerOf(data)->onState(int(state), error);
}

void onTimerThunk(void* data, uint64_t) {
    readerOf(data)->onTick();
}

pw_stream_events makeEvents() {
    pw_stream_events events{};
    events.version = PW_VERSION_STREAM_EVENTS;
    events.state_changed = onStateChangedThunk;
    events.param_changed = onParamChangedThunk;
    events.process = onProcessThunk;
    return events;
}

const pw_stream_events kEvents = makeEvents();

}  // namespace

PipeWireFrameReader::PipeWireFrameReader() {
    pw_init(nullptr, nullptr);
    m_listener = new spa_hook{};
}

PipeWireFrameReader::~PipeWireFrameReader() {
    if (m_stream) pw_stream_destroy(m_stream);
    if (m_core) pw_core_disconnect(m_core);
    if (m_context) pw_context_destroy(m_context);
    if (m_loop) pw_main_loop_destroy(m_loop);
    delete static_cast<spa_hook*>(m_listener);
    pw_deinit();
}

// The pod builder's macros are C; their compound literals and statement expressions are GNU
// extensions in C++.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
std::string PipeWireFrameReader::open(int fd, uint32_t node, int maxFps, FrameHandler onFrame, int tickMs,
                                      TickHandler onTick) {
    m_onFrame = std::move(onFrame);
    m_onTick = std::move(onTick);
    m_loop = pw_main_loop_new(nullptr);
    if (!m_loop) return "PipeWire: no main loop";
    m_context = pw_context_new(pw_main_loop_get_loop(m_loop), nullptr, 0);
    if (!m_context) return "PipeWire: no context";
    m_core = pw_context_connect_fd(m_context, fd, nullptr, 0);
    if (!m_core) return "PipeWire: cannot connect to the portal's remote";
    m_stream = pw_stream_new(m_core, "corvanta-screen",
                             pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY, "Capture",
                                               PW_KEY_MEDIA_ROLE, "Screen", nullptr));
    if (!m_stream) return "PipeWire: cannot create a stream";
    pw_stream_add_listener(m_stream, static_cast<spa_hook*>(m_listener), &kEvents, this);

    uint8_t buffer[1024];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
    const spa_rectangle defaultSize{1920, 1080};
    const spa_rectangle smallest{1, 1};
    const spa_rectangle largest{16384, 16384};
    const spa_fraction defaultRate{uint32_t(maxFps), 1};
    const spa_fraction slowest{0, 1};
    const spa_fraction fastest{uint32_t(maxFps), 1};
    const spa_pod* params[1];
    params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType,
        SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw),
        SPA_FORMAT_VIDEO_format,
        SPA_POD_CHOICE_ENUM_Id(5, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRA,
                               SPA_VIDEO_FORMAT_RGBx, SPA_VIDEO_FORMAT_RGBA),
        SPA_FORMAT_VIDEO_size, SPA_POD_CHOICE_RANGE_Rectangle(&defaultSize, &smallest, &largest),
        SPA_FORMAT_VIDEO_framerate, SPA_POD_CHOICE_RANGE_Fraction(&defaultRate, &slowest, &fastest)));
    const int result = pw_stream_connect(
        m_stream, PW_DIRECTION_INPUT, node,
        pw_stream_flags(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS), params, 1);
    if (result < 0) return std::string("PipeWire: cannot connect the stream: ") + std::strerror(-result);

    m_timer = pw_loop_add_timer(pw_main_loop_get_loop(m_loop), onTimerThunk, this);
    timespec interval{tickMs / 1000, long(tickMs % 1000) * 1000000L};
    pw_loop_update_timer(pw_main_loop_get_loop(m_loop), m_timer, &interval, &interval, false);
    return {};
}

void PipeWireFrameReader::onFormat(uint32_t id, const void* param) {
    const auto* pod = static_cast<const spa_pod*>(param);
    if (!pod || id != SPA_PARAM_Format) return;
    uint32_t mediaType = 0, mediaSubtype = 0;
    if (spa_format_parse(pod, &mediaType, &mediaSubtype) < 0 || mediaType != SPA_MEDIA_TYPE_video ||
        mediaSubtype != SPA_MEDIA_SUBTYPE_raw)
        return;
    spa_video_info_raw info{};
    if (spa_format_video_raw_parse(pod, &info) < 0) return;
    m_width = int(info.size.width);
    m_height = int(info.size.height);
    m_rgbOrder = info.format == SPA_VIDEO_FORMAT_RGBx || info.format == SPA_VIDEO_FORMAT_RGBA;

    // Pixels the process can read: shared memory, never GPU buffers.
    uint8_t buffer[256];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
    const spa_pod* params[1];
    params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_dataType,
        SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemPtr) | (1 << SPA_DATA_MemFd))));
    pw_stream_update_params(m_stream, params, 1);
}
#pragma GCC diagnostic pop

void PipeWireFrameReader::onProcess() {
    // Only the newest picture matters; older ones still queued go back unread.
    pw_buffer* newest = nullptr;
    while (pw_buffer* next = pw_stream_dequeue_buffer(m_stream)) {
        if (newest) pw_stream_queue_buffer(m_stream, newest);
        newest = next;
    }
    if (!newest) return;
    const spa_buffer* buffer = newest->buffer;
    if (buffer->n_datas > 0 && buffer->datas[0].data && buffer->datas[0].chunk && m_width > 0 &&
        m_height > 0) {
        const spa_data& data = buffer->datas[0];
        const int stride = data.chunk->stride > 0 ? data.chunk->stride : m_width * 4;
        const uint64_t needed = uint64_t(data.chunk->offset) + uint64_t(stride) * uint64_t(m_height);
        // An empty chunk only moved the pointer or said nothing changed; a short one is not a picture.
        if (data.chunk->size > 0 && needed <= data.maxsize) {
            Frame frame;
            frame.pixels = static_cast<const uint8_t*>(data.data) + data.chunk->offset;
            frame.width = m_width;
            frame.height = m_height;
            frame.stride = stride;
            frame.rgbOrder = m_rgbOrder;
            m_onFrame(frame);
        }
    }
    pw_stream_queue_buffer(m_stream, newest);
}

void PipeWireFrameReader::onState(int state, const char* error) {
    if (state == PW_STREAM_STATE_ERROR) {
        fail(std::string("The screen stream failed: ") + (error ? error : "unknown error"));
    } else if (state == PW_STREAM_STATE_STREAMING) {
        m_streaming = true;
    } else if (state == PW_STREAM_STATE_UNCONNECTED && m_streaming) {
        fail("The desktop ended the screen stream");
    }
}

void PipeWireFrameReader::onTick() {
    if (m_onTick) m_onTick();
}

std::string PipeWireFrameReader::run() {
    pw_main_loop_run(m_loop);
    return m_error;
}

void PipeWireFrameReader::stop() {
    if (m_loop) pw_main_loop_quit(m_loop);
}

void PipeWireFrameReader::fail(const std::string& error) {
    if (m_error.empty()) m_error = error;
    stop();
}

}  // namespace corvanta::platform
