#pragma once

#include <deque>

#include <QByteArray>
#include <QObject>

class QTcpSocket;

namespace corvanta::remote {

// One open stream response. Frames are written one at a time: the next is taken only once the
// previous one has left the socket's buffer. A viewer that reads slower than frames arrive keeps at
// most `maxQueued` frames waiting and loses the oldest, so it never slows the others down and its
// memory stays bounded; a motion picture only needs the newest frames anyway.
class StreamViewer : public QObject {
    Q_OBJECT

public:
    static constexpr int kDefaultMaxQueued = 2;

    // Takes the socket over and writes the response head.
    StreamViewer(QTcpSocket* socket, int maxQueued = kDefaultMaxQueued, QObject* parent = nullptr);
    ~StreamViewer() override;

    // Writes the frame now when the viewer is idle, else queues it (dropping the oldest when full).
    void push(const QByteArray& frame);
    // Closes the connection at once, without waiting for buffered bytes.
    void abort();

    qsizetype queuedFrames() const { return qsizetype(m_queue.size()); }
    qint64 droppedFrames() const { return m_dropped; }

    // The response head and the framing around one JPEG of the stream.
    static QByteArray responseHead();
    static QByteArray partHead(qsizetype frameBytes);

signals:
    // The viewer went away or a write failed; the viewer is finished and will delete itself.
    void closed();

private:
    void writeFrame(const QByteArray& frame);
    void onBytesWritten();
    void finish();

    QTcpSocket* m_socket;
    const int m_maxQueued;
    std::deque<QByteArray> m_queue;
    qint64 m_dropped = 0;
    bool m_finished = false;
};

}  // namespace corvanta::remote
