#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace corvanta::remote {

// Cuts the body of a screen stream (multipart/x-mixed-replace) into JPEG frames. Each part is a header
// block ended by an empty line, then as many bytes as its "Content-Length" header says. Only that
// header matters: the boundary lines and whatever else lies between frames become part of the next
// header block and are ignored. Chunks may end anywhere, even inside the blank line.
//
// The stream never ends and comes from another machine, so memory stays bounded whatever it sends:
// header text is kept only up to `maxHeaderBytes` (older bytes are dropped while no blank line comes),
// and a header that announces more than `maxFrameBytes` is skipped like one with no length at all.
// Frame bytes are copied once, straight into the frame they belong to.
class MjpegBodyReader {
public:
    struct Limits {
        qsizetype maxHeaderBytes = 16 * 1024;
        qsizetype maxFrameBytes = 32 * 1024 * 1024;  // a 5K screen's JPEG stays well below
    };

    MjpegBodyReader() : MjpegBodyReader(Limits{}) {}
    explicit MjpegBodyReader(Limits limits);

    // Appends a chunk of the body and returns the frames it completed, in order.
    QList<QByteArray> append(QByteArrayView chunk);

    // Bytes held until more arrive: header text, or the frame being filled.
    qsizetype pendingBytes() const { return m_head.size() + m_frame.size(); }
    // Header blocks that gave no usable length and were dropped.
    qint64 skippedHeaders() const { return m_skippedHeaders; }

private:
    // Consumes header bytes up to and including the blank line; returns how many were used.
    qsizetype readHead(QByteArrayView chunk);
    void takeLength();

    Limits m_limits;
    QByteArray m_head;
    int m_blankLineMatch = 0;        // bytes of "\r\n\r\n" matched at the end of m_head
    qsizetype m_contentLength = -1;  // -1 while reading a header block
    QByteArray m_frame;
    qint64 m_skippedHeaders = 0;
};

}  // namespace corvanta::remote
