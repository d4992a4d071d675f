#include "frame_splitter.h"

#include <QtEndian>

using namespace Qt::StringLiterals;

namespace corvanta::remote {

namespace {
// Room reserved up front for a frame; larger frames grow as they arrive, so a length near the limit
// costs memory only as its bytes come in.
constexpr quint32 kMaxReserve = 4 * 1024 * 1024;

bool startsAsJpeg(const QByteArray& frame) {
    return frame.size() >= 2 && quint8(frame[0]) == 0xFF && quint8(frame[1]) == 0xD8;
}
}  // namespace

FrameSplitter::FrameSplitter(quint32 maxFrameBytes) : m_maxFrameBytes(maxFrameBytes) {}

QList<QByteArray> FrameSplitter::append(QByteArrayView chunk) {
    QList<QByteArray> frames;
    while (!chunk.isEmpty() && !failed()) {
        if (m_lengthFill < 4) {
            const qsizetype take = qMin<qsizetype>(4 - m_lengthFill, chunk.size());
            memcpy(m_length + m_lengthFill, chunk.data(), size_t(take));
            m_lengthFill += int(take);
            chunk = chunk.sliced(take);
            if (m_lengthFill < 4) break;
            m_expected = qFromBigEndian<quint32>(m_length);
            if (m_expected > m_maxFrameBytes) {
                fail(u"a frame length of %1 bytes is over the limit of %2"_s.arg(m_expected)
                         .arg(m_maxFrameBytes));
                break;
            }
            m_frame = QByteArray();
            m_frame.reserve(qsizetype(qMin(m_expected, kMaxReserve)));
        }
        const qsizetype before = m_frame.size();
        const qsizetype take = qMin<qsizetype>(qsizetype(m_expected) - before, chunk.size());
        m_frame.append(chunk.first(take));
        chunk = chunk.sliced(take);
        // Checked as soon as the marker is in (an empty frame has none to check).
        if (before < 2 && (m_frame.size() >= 2 || m_frame.size() == qsizetype(m_expected)) &&
            m_expected > 0 && !startsAsJpeg(m_frame)) {
            fail(u"a frame of %1 bytes does not start as a JPEG"_s.arg(m_expected));
            break;
        }
        if (m_frame.size() == qsizetype(m_expected)) {
            frames.append(std::exchange(m_frame, QByteArray()));
            m_lengthFill = 0;
        }
    }
    return frames;
}

void FrameSplitter::reset() {
    *this = FrameSplitter(m_maxFrameBytes);
}

void FrameSplitter::fail(QString fault) {
    m_fault = std::move(fault);
    m_frame = QByteArray();
    m_lengthFill = 0;
}

}  // namespace corvanta::remote
