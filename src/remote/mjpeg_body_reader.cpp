#include "mjpeg_body_reader.h"

#include <QRegularExpression>
#include <QString>

using namespace Qt::StringLiterals;

namespace corvanta::remote {

namespace {

// Room reserved up front for a frame; a larger one grows as its bytes arrive, so a length near the
// limit costs memory only once the bytes are really there.
constexpr qsizetype kMaxReserve = 4 * 1024 * 1024;

// Next state of a match of "\r\n\r\n" after one more byte.
int nextMatch(int matched, char byte) {
    if (byte == '\r') return matched == 2 ? 3 : 1;
    if (byte == '\n' && (matched == 1 || matched == 3)) return matched + 1;
    return 0;
}

}  // namespace

MjpegBodyReader::MjpegBodyReader(Limits limits) : m_limits(limits) {}

QList<QByteArray> MjpegBodyReader::append(QByteArrayView chunk) {
    QList<QByteArray> frames;
    while (!chunk.isEmpty()) {
        if (m_contentLength < 0) {
            chunk = chunk.sliced(readHead(chunk));
            continue;
        }
        const qsizetype take = qMin(m_contentLength - m_frame.size(), chunk.size());
        m_frame.append(chunk.first(take));
        chunk = chunk.sliced(take);
        if (m_frame.size() == m_contentLength) {
            frames.append(std::exchange(m_frame, {}));
            m_contentLength = -1;
        }
    }
    // A frame of no bytes is complete as soon as its header is.
    if (m_contentLength == 0) {
        frames.append(QByteArray());
        m_contentLength = -1;
    }
    return frames;
}

qsizetype MjpegBodyReader::readHead(QByteArrayView chunk) {
    qsizetype used = 0;
    while (used < chunk.size() && m_blankLineMatch < 4)
        m_blankLineMatch = nextMatch(m_blankLineMatch, chunk[used++]);
    m_head.append(chunk.first(used));
    if (m_blankLineMatch == 4) {
        m_head.chop(4);
        takeLength();
        m_head.clear();
        m_blankLineMatch = 0;
    } else if (m_head.size() > m_limits.maxHeaderBytes) {
        // No blank line yet: the length line, when one comes, is among the newest bytes.
        m_head.remove(0, m_head.size() - m_limits.maxHeaderBytes);
    }
    return used;
}

void MjpegBodyReader::takeLength() {
    static const QRegularExpression pattern(u"Content-Length:\\s*(\\d+)"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(m_head));
    bool ok = false;
    const qlonglong length = match.hasMatch() ? match.capturedView(1).toLongLong(&ok) : -1;
    if (!ok || length > m_limits.maxFrameBytes) {
        ++m_skippedHeaders;
        return;
    }
    m_contentLength = qsizetype(length);
    m_frame.reserve(qMin(m_contentLength, kMaxReserve));
}

}  // namespace corvanta::remote
