#include "mjpeg_stream_server.h"

#include <QTcpServer>
#include <QTcpSocket>

#include "net/request_head_reader.h"
#include "stream_viewer.h"

namespace corvanta::remote {

MjpegStreamServer::MjpegStreamServer(AccessCheck mayWatch, Limits limits, QObject* parent)
    : QObject(parent),
      m_mayWatch(std::move(mayWatch)),
      m_limits(limits),
      m_tcp(new QTcpServer(this)),
      m_heads(new net::RequestHeadReader(
          {m_limits.headBytes, m_limits.headTimeout, m_limits.pendingHeads},
          [this](QTcpSocket* socket, const net::HttpHead& head) { onHead(socket, head); }, this)) {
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
        m_heads->add(socket);
    }
}

// Whatever the method and path, a request from a peer that may watch becomes a viewer; a HEAD
// request gets the stream's head only.
void MjpegStreamServer::onHead(QTcpSocket* socket, const net::HttpHead& head) {
    if (!m_mayWatch || !m_mayWatch(socket->peerAddress())) {
        m_heads->reply(socket, "403 Forbidden");
        return;
    }
    m_heads->release(socket);
    socket->readAll();
    if (head.method() == "HEAD") {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        socket->write(StreamViewer::responseHead());
        socket->disconnectFromHost();
        return;
    }
    auto* viewer = new StreamViewer(socket, m_limits.maxQueuedFrames, this);
    m_viewers.append(viewer);
    connect(viewer, &StreamViewer::closed, this, [this, viewer] { m_viewers.removeOne(viewer); });
}

void MjpegStreamServer::publish(const QByteArray& frame) {
    // A viewer may close while being written to; walk a copy.
    const QList<StreamViewer*> viewers = m_viewers;
    for (StreamViewer* viewer : viewers) viewer->push(frame);
}

void MjpegStreamServer::close() {
    m_tcp->close();
    m_heads->abortAll();
    const QList<StreamViewer*> viewers = std::exchange(m_viewers, {});
    for (StreamViewer* viewer : viewers) {
        disconnect(viewer, nullptr, this, nullptr);
        viewer->abort();
    }
}

}  // namespace corvanta::remote
