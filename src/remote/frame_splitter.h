#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace corvanta::remote {

// Cuts the capture process's output into frames. The output is a sequence of frames, each a 4-byte
// big-endian length N followed by N bytes of JPEG; chunks may end anywhere, even inside the length.
// Each byte is copied once, straight into the frame it belongs to.
//
// Nothing in the format lets a reader find its place again once it has lost it: a stray line of text
// reads as a length of gigabytes. So a length above the limit, or a frame that does not begin with
// the JPEG start marker FF D8, stops the splitter: it reports the fault once and ignores everything
// after it until reset() (the capture process is restarted, and its output begins with a frame).
class FrameSplitter {
public:
    // 4K and 5K screens give JPEGs of a few megabytes at the encoder's default quality.
    static constexpr quint32 kDefaultMaxFrameBytes = 32 * 1024 * 1024;

    explicit FrameSplitter(quint32 maxFrameBytes = kDefaultMaxFrameBytes);

    // Appends a chunk of output and returns the frames it completed, in order.
    QList<QByteArray> append(QByteArrayView chunk);
    // Starts again at a frame boundary, forgetting any fault.
    void reset();

    // Set once the output stopped making sense; says what was wrong.
    bool failed() const { return !m_fault.isEmpty(); }
    const QString& fault() const { return m_fault; }
    // Bytes held back until the rest of their frame arrives.
    qsizetype pendingBytes() const { return m_lengthFill + m_frame.size(); }

private:
    void fail(QString fault);

    quint32 m_maxFrameBytes;
    unsigned char m_length[4] = {};
    int m_lengthFill = 0;  // bytes of the length read so far
    quint32 m_expected = 0;
    QByteArray m_frame;  // the frame being filled, once its length is known
    QString m_fault;
};

}  // namespace corvanta::remote
