#include "jpeg_frame_encoder.h"

#include <algorithm>

#include <turbojpeg.h>

namespace corvanta::platform {

JpegFrameEncoder::JpegFrameEncoder(int quality) : m_handle(tjInitCompress()), m_quality(quality) {}

JpegFrameEncoder::~JpegFrameEncoder() {
    if (m_handle) tjDestroy(static_cast<tjhandle>(m_handle));
}

const std::vector<uint8_t>* JpegFrameEncoder::encode(const uint8_t* pixels, int width, int stride, int height,
                                                     std::optional<uint64_t> stamp) {
    if (!m_handle) return nullptr;
    constexpr size_t kComment = 2 + 2 + 4 + 8;  // marker, length, tag, stamp
    const size_t bound = tjBufSize(width, height, TJSAMP_420);
    m_out.resize(bound + kComment);
    unsigned char* jpeg = m_out.data() + kComment;
    unsigned long size = bound;
    if (tjCompress2(static_cast<tjhandle>(m_handle), pixels, width, stride, height, TJPF_BGRX, &jpeg, &size,
                    TJSAMP_420, m_quality, TJFLAG_FASTDCT | TJFLAG_NOREALLOC) != 0)
        return nullptr;
    if (!stamp) {
        m_out.erase(m_out.begin(), m_out.begin() + kComment);
        m_out.resize(size);
        return &m_out;
    }
    // The comment takes the reserved bytes in front and the encoder's own start marker, which it
    // repeats, so the frame's other bytes stay where they are.
    uint8_t* head = m_out.data();
    const uint8_t segment[18] = {0xFF, 0xD8, 0xFF, 0xFE, 0, 2 + 4 + 8, 'C', 'V', 'T', 'S'};
    std::copy(segment, segment + 10, head);
    for (int i = 0; i < 8; ++i) head[10 + i] = uint8_t(*stamp >> (56 - 8 * i));
    m_out.resize(kComment + size);
    return &m_out;
}

}  // namespace corvanta::platform
