#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace corvanta::platform {

// JPEG encoding of B, G, R, X pixels with libjpeg-turbo, reusing one output buffer.
class JpegFrameEncoder {
public:
    explicit JpegFrameEncoder(int quality = 70);
    ~JpegFrameEncoder();
    JpegFrameEncoder(const JpegFrameEncoder&) = delete;
    JpegFrameEncoder& operator=(const JpegFrameEncoder&) = delete;

    // The JPEG bytes; with `stamp`, a comment segment right after the start marker carries it
    // ("CVTS" and 8 bytes big-endian), so a viewer can tell when the frame was grabbed. Null on failure.
    const std::vector<uint8_t>* encode(const uint8_t* pixels, int width, int stride, int height,
                                       std::optional<uint64_t> stamp = std::nullopt);

private:
    void* m_handle;
    int m_quality;
    std::vector<uint8_t> m_out;
};

}  // namespace corvanta::platform
