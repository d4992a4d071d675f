#include "frame_splitter.h"

#include <QtEndian>

namespace corvanta::remote {

QList<QByteArray> FrameSplitter::append(QByteArrayView chunk) {
    QList<QByteArray> frames;
    if (m_start > 0) {
        m_buffer.remove(0, m_start);
        m_start = 0;
    }
    m_buffer.append(chunk);

    while (m_buffer.size() - m_start >= 4) {
        const auto* head = reinterpret_cast<const uchar*>(m_buffer.constData() + m_start);
        const quint32 length = qFromBigEndian<quint32>(head);
        if (quint64(m_buffer.size() - m_start) < quint64(length) + 4) break;
        frames.append(m_buffer.mid(m_start + 4, qsizetype(length)));
        m_start += 4 + qsizetype(length);
    }
    if (m_start == m_buffer.size()) {
        m_buffer.clear();
        m_start = 0;
    }
    return frames;
}

}  // namespace corvanta::remote
