#include "jpeg_size.h"

namespace corvanta::remote {

std::optional<QSize> jpegSize(const QByteArray& jpeg) {
    const auto* bytes = reinterpret_cast<const uchar*>(jpeg.constData());
    const qsizetype size = jpeg.size();
    if (size < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return std::nullopt;
    qsizetype at = 2;
    while (at + 4 <= size) {
        if (bytes[at] != 0xFF) return std::nullopt;
        const uchar marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill byte before a marker
            ++at;
            continue;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {  // no length follows
            at += 2;
            continue;
        }
        const qsizetype length = (qsizetype(bytes[at + 2]) << 8) | bytes[at + 3];
        if (length < 2) return std::nullopt;
        // Start-of-frame markers: C0 to CF, except C4 (Huffman tables), C8 (reserved), CC (arithmetic).
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            if (at + 9 > size) return std::nullopt;
            const int height = (bytes[at + 5] << 8) | bytes[at + 6];
            const int width = (bytes[at + 7] << 8) | bytes[at + 8];
            if (width == 0 || height == 0) return std::nullopt;
            return QSize(width, height);
        }
        if (marker == 0xDA) return std::nullopt;  // the picture data starts without a frame header
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace corvanta::remote
