#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace corvanta::remote {

// Cuts the capture process's output into frames. The output is a sequence of frames, each a 4-byte
// big-endian length N followed by N bytes of JPEG; chunks may end anywhere, even inside the length.
// Each byte is copied once, straight into the frame it belongs to.
class FrameSplitter {
public:
    // Appends a chunk of output and returns the frames it completed, in order.
    QList<QByteArray> append(QByteArrayView chunk);

    // Bytes held back until the rest of their frame arrives.
    qsizetype pendingBytes() const { return m_lengthFill + m_frame.size(); }

private:
    unsigned char m_length[4] = {};
    int m_lengthFill = 0;  // bytes of the length read so far
    quint32 m_expected = 0;
    QByteArray m_frame;  // the frame being filled, once its length is known
};

}  // namespace corvanta::remote
