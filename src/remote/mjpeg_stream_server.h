#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <QHostAddress>
#include <QList>
#include <QObject>

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace corvanta::net {
class HttpHead;
class RequestHeadReader;
}  // namespace corvanta::net

namespace corvanta::remote {

class StreamViewer;

struct MjpegStreamLimits {
    qint64 headBytes = 16 * 1024;                    // a request head larger than this is refused
    std::chrono::milliseconds headTimeout{5000};     // for the head to arrive
    int pendingHeads = 64;                           // connections still sending their head
    int pendingHeadsPerAddress = 8;                  // of those, from one peer address
    int viewersPerAddress = 4;                       // open responses to one peer address
    int maxQueuedFrames = 1;                         // per viewer, see StreamViewer
    bool capSendBuffer = true;                       // per viewer, see StreamViewer
    std::chrono::milliseconds stalledViewer{10000};  // a viewer that takes no frame for this is closed
    std::chrono::milliseconds recheck{1000};         // how often viewers are checked against both rules
};

// The HTTP server of the screen stream: every request that arrives, whatever its method and path,
// becomes an endless multipart/x-mixed-replace response of JPEG frames. Viewers get the frames
// published after their request arrived. The screen is only for paired phones: a peer that may not
// watch is refused as it connects, and a viewer whose peer may no longer watch (its phone's last
// paired connection closed) is closed at the next check, as is one that has taken no frame for a while.
class MjpegStreamServer : public QObject {
    Q_OBJECT

public:
    // Whether a peer may watch; refused peers get 403. The screen is only for paired phones.
    using AccessCheck = std::function<bool(const QHostAddress& peer)>;
    using Limits = MjpegStreamLimits;

    explicit MjpegStreamServer(AccessCheck mayWatch, Limits limits = {}, QObject* parent = nullptr);
    ~MjpegStreamServer() override;

    // Listens on port 0 (the system picks) of `address`; the port it got, or none with errorString().
    std::optional<quint16> listen(const QHostAddress& address = QHostAddress::AnyIPv4);
    QString errorString() const { return m_error; }
    quint16 port() const;

    // Hands a frame to every viewer; with none it is dropped.
    void publish(const QByteArray& frame);
    // Stops listening and closes every request and response at once.
    void close();

    int viewerCount() const { return int(m_viewers.size()); }
    const QList<StreamViewer*>& viewers() const { return m_viewers; }

signals:
    void viewerCountChanged(int count);

private:
    void accept();
    void onHead(QTcpSocket* socket, const net::HttpHead& head);
    void recheckViewers();
    int viewersFrom(const QHostAddress& address) const;

    AccessCheck m_mayWatch;
    Limits m_limits;
    QTcpServer* m_tcp;
    QString m_error;
    net::RequestHeadReader* m_heads;
    QList<StreamViewer*> m_viewers;
    QTimer* m_recheck;
};

}  // namespace corvanta::remote
