#pragma once

#include <chrono>
#include <deque>

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>

class QTcpSocket;

namespace corvanta::remote {

// One open stream response. Frames are written one at a time: the next is taken only once the
// previous one has left the socket's buffer. A viewer that reads slower than frames arrive keeps at
// most `maxQueued` frames waiting and loses the oldest, so it never slows the others down and its
// memory stays bounded; a motion picture only needs the newest frames anyway. For the same reason
// the system's send buffer is held near the size of one frame: left to grow, it keeps a second of
// frames on a slow link, and each arrives that old.
class StreamViewer : public QObject {
    Q_OBJECT

public:
    struct Options {
        int maxQueued = 1;
        bool capSendBuffer = true;
    };

    // Takes the socket over and writes the response head.
    StreamViewer(QTcpSocket* socket, Options options, QObject* parent = nullptr);
    ~StreamViewer() override;

    // Writes the frame now when the viewer is idle, else queues it (dropping the oldest when full).
    void push(const QByteArray& frame);
    // Closes the connection at once, without waiting for buffered bytes.
    void abort();

    QHostAddress peerAddress() const { return m_peer; }
    // How long frames have been waiting for this viewer without any of its bytes leaving; zero while
    // it keeps up.
    std::chrono::milliseconds stalledFor() const;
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
    void fitSendBuffer(qsizetype frameBytes);
    void onBytesWritten();
    void finish();
    bool idle() const;

    QTcpSocket* m_socket;
    const Options m_options;
    const QHostAddress m_peer;
    std::deque<QByteArray> m_queue;
    qint64 m_dropped = 0;
    qsizetype m_sendBuffer = 0;
    QElapsedTimer m_sinceProgress;  // since bytes last left, or the viewer was last idle
    bool m_finished = false;
};

}  // namespace corvanta::remote
