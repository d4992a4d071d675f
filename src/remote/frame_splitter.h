#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace corvanta::remote {

// Cuts the capture process's output into frames. The output is a sequence of frames, each a 4-byte
// big-endian length N followed by N bytes of JPEG; chunks may end anywhere, even inside the length.
class FrameSplitter {
public:
    // Appends a chunk of output and returns the frames it completed, in order.
    QList<QByteArray> append(QByteArrayView chunk);

    // Bytes held back until the rest of their frame arrives.
    qsizetype pendingBytes() const { return m_buffer.size() - m_start; }

private:
    QByteArray m_buffer;
    // Consumed bytes stay at the front until a chunk arrives, so a chunk holding many frames costs one
    // move of its tail, not one per frame.
    qsizetype m_start = 0;
};

}  // namespace corvanta::remote
