#include "mjpeg_stream_server.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "net/http_head.h"
#include "stream_viewer.h"

namespace corvanta::remote {

MjpegStreamServer::MjpegStreamServer(AccessCheck mayWatch, Limits limits, QObject* parent)
    : QObject(parent), m_mayWatch(std::move(mayWatch)), m_limits(limits), m_tcp(new QTcpServer(this)) {
    connect(m_tcp, &QTcpServer::pendingConnectionAvailable, this, &MjpegStreamServer::accept);
}

MjpegStreamServer::~MjpegStreamServer() {
    close();
}

std::optional<quint16> MjpegStreamServer::listen(const QHostAddress& address) {
    if (!m_tcp->listen(address, 0)) {
        m_error = m_tcp->errorString();
        return std::nullopt;
    }
    return m_tcp->serverPort();
}

quint16 MjpegStreamServer::port() const {
    return m_tcp->serverPort();
}

void MjpegStreamServer::accept() {
    while (QTcpSocket* socket = m_tcp->nextPendingConnection()) {
        socket->setParent(this);
        m_pendingHeads.insert(socket);
        auto* timer = new QTimer(socket);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, socket, [this, socket] { refuse(socket, "408 Request Timeout"); });
        timer->start(m_limits.headTimeout);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readHead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            if (m_pendingHeads.remove(socket)) socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0) readHead(socket);
    }
}

void MjpegStreamServer::readHead(QTcpSocket* socket) {
    if (!m_pendingHeads.contains(socket)) return;
    const net::HttpHead head = net::HttpHead::parse(socket->peek(m_limits.headBytes));
    switch (head.state()) {
        case net::HttpHead::State::Malformed:
            refuse(socket, "400 Bad Request");
            return;
        case net::HttpHead::State::Incomplete:
            if (socket->bytesAvailable() >= m_limits.headBytes)
                refuse(socket, "431 Request Header Fields Too Large");
            return;
        case net::HttpHead::State::Complete:
            break;
    }
    if (!m_mayWatch || !m_mayWatch(socket->peerAddress())) {
        refuse(socket, "403 Forbidden");
        return;
    }
    forgetHead(socket);
    socket->readAll();
    auto* viewer = new StreamViewer(socket, m_limits.maxQueuedFrames, this);
    m_viewers.append(viewer);
    connect(viewer, &StreamViewer::closed, this, [this, viewer] { m_viewers.removeOne(viewer); });
    emit viewerAdded();
}

void MjpegStreamServer::refuse(QTcpSocket* socket, const QByteArray& status) {
    if (!m_pendingHeads.contains(socket)) return;
    forgetHead(socket);
    socket->readAll();  // unread request bytes would turn the close into a reset
    socket->write("HTTP/1.1 " + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    socket->disconnectFromHost();
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        socket->deleteLater();
    } else {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

// The socket leaves the head stage: no more head timer or head reading.
void MjpegStreamServer::forgetHead(QTcpSocket* socket) {
    m_pendingHeads.remove(socket);
    disconnect(socket, nullptr, this, nullptr);
    for (QTimer* timer : socket->findChildren<QTimer*>(Qt::FindDirectChildrenOnly)) {
        timer->stop();
        timer->deleteLater();  // may be the timer whose timeout got us here
    }
}

void MjpegStreamServer::publish(const QByteArray& frame) {
    // A viewer may close while being written to; walk a copy.
    const QList<StreamViewer*> viewers = m_viewers;
    for (StreamViewer* viewer : viewers) viewer->push(frame);
}

void MjpegStreamServer::close() {
    m_tcp->close();
    const QSet<QTcpSocket*> heads = std::exchange(m_pendingHeads, {});
    for (QTcpSocket* socket : heads) {
        disconnect(socket, nullptr, this, nullptr);
        socket->abort();
        socket->deleteLater();
    }
    const QList<StreamViewer*> viewers = std::exchange(m_viewers, {});
    for (StreamViewer* viewer : viewers) {
        disconnect(viewer, nullptr, this, nullptr);
        viewer->abort();
    }
}

}  // namespace corvanta::remote
