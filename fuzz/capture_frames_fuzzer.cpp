// Feeds arbitrary capture output to the frame splitter in chunks whose sizes the input chooses. Every
// frame that comes out must be a JPEG within the limit, the splitter must never hold more than one
// frame, and after a fault it must start clean on reset, as it does when the capture process restarts.
#include <cstdint>
#include <cstdlib>

#include "remote/frame_splitter.h"

using corvanta::remote::FrameSplitter;

namespace {
constexpr quint32 kLimit = 4096;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FrameSplitter splitter(kLimit);
    size_t at = 0;
    while (at < size) {
        // Each chunk is preceded by one byte giving its size (1 to 256 bytes).
        const size_t chunk = std::min<size_t>(size_t(data[at]) + 1, size - at - 1);
        ++at;
        const QByteArrayView bytes(reinterpret_cast<const char*>(data + at), qsizetype(chunk));
        at += chunk;
        for (const QByteArray& frame : splitter.append(bytes)) {
            if (frame.size() > qsizetype(kLimit)) abort();
            if (!frame.isEmpty() &&
                (frame.size() < 2 || quint8(frame[0]) != 0xFF || quint8(frame[1]) != 0xD8))
                abort();
        }
        if (splitter.pendingBytes() > qsizetype(kLimit) + 4) abort();
        if (splitter.failed()) {
            if (splitter.fault().isEmpty() || splitter.pendingBytes() != 0) abort();
            splitter.reset();
            if (splitter.failed()) abort();
        }
    }
    return 0;
}
