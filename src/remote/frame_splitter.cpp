#include "frame_splitter.h"

#include <QtEndian>

namespace corvanta::remote {

namespace {
// Room reserved up front for a frame; larger frames grow as they arrive, so a corrupt length cannot
// make us allocate gigabytes before a single byte of the frame exists.
constexpr quint32 kMaxReserve = 16 * 1024 * 1024;
}  // namespace

QList<QByteArray> FrameSplitter::append(QByteArrayView chunk) {
    QList<QByteArray> frames;
    while (!chunk.isEmpty()) {
        if (m_lengthFill < 4) {
            const qsizetype take = qMin<qsizetype>(4 - m_lengthFill, chunk.size());
            memcpy(m_length + m_lengthFill, chunk.data(), size_t(take));
            m_lengthFill += int(take);
            chunk = chunk.sliced(take);
            if (m_lengthFill < 4) break;
            m_expected = qFromBigEndian<quint32>(m_length);
            m_frame = QByteArray();
            m_frame.reserve(qsizetype(qMin(m_expected, kMaxReserve)));
        }
        const qsizetype take = qMin<qsizetype>(qsizetype(m_expected) - m_frame.size(), chunk.size());
        m_frame.append(chunk.first(take));
        chunk = chunk.sliced(take);
        if (m_frame.size() == qsizetype(m_expected)) {
            frames.append(std::exchange(m_frame, QByteArray()));
            m_lengthFill = 0;
        }
    }
    return frames;
}

}  // namespace corvanta::remote
