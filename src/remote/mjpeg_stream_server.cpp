#include "mjpeg_stream_server.h"

#include <algorithm>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "net/request_head_reader.h"
#include "stream_viewer.h"

namespace corvanta::remote {

MjpegStreamServer::MjpegStreamServer(AccessCheck mayWatch, Limits limits, QObject* parent)
    : QObject(parent),
      m_mayWatch(std::move(mayWatch)),
      m_limits(limits),
      m_tcp(new QTcpServer(this)),
      m_heads(new net::RequestHeadReader(
          {m_limits.headBytes, m_limits.headTimeout, m_limits.pendingHeads, m_limits.pendingHeadsPerAddress},
          [this](QTcpSocket* socket, const net::HttpHead& head) { onHead(socket, head); }, this)),
      m_recheck(new QTimer(this)) {
    connect(m_tcp, &QTcpServer::pendingConnectionAvailable, this, &MjpegStreamServer::accept);
    m_recheck->setInterval(m_limits.recheck);
    connect(m_recheck, &QTimer::timeout, this, &MjpegStreamServer::recheckViewers);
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

// A peer that may not watch gets nothing, not even a head slot.
void MjpegStreamServer::accept() {
    while (QTcpSocket* socket = m_tcp->nextPendingConnection()) {
        socket->setParent(this);
        if (!m_mayWatch || !m_mayWatch(socket->peerAddress())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_heads->add(socket);
    }
}

// Whatever the method and path, a request from a peer that may watch becomes a viewer; a HEAD
// request gets the stream's head only. Access is checked again: the phone may have gone while its
// head arrived.
void MjpegStreamServer::onHead(QTcpSocket* socket, const net::HttpHead& head) {
    if (!m_mayWatch || !m_mayWatch(socket->peerAddress())) {
        m_heads->reply(socket, "403 Forbidden");
        return;
    }
    if (viewersFrom(socket->peerAddress()) >= m_limits.viewersPerAddress) {
        m_heads->reply(socket, "503 Service Unavailable");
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
    auto* viewer = new StreamViewer(socket, {m_limits.maxQueuedFrames, m_limits.capSendBuffer}, this);
    m_viewers.append(viewer);
    connect(viewer, &StreamViewer::closed, this, [this, viewer] {
        m_viewers.removeOne(viewer);
        if (m_viewers.isEmpty()) m_recheck->stop();
        emit viewerCountChanged(viewerCount());
    });
    if (!m_recheck->isActive()) m_recheck->start();
    emit viewerCountChanged(viewerCount());
}

void MjpegStreamServer::recheckViewers() {
    const QList<StreamViewer*> viewers = m_viewers;  // closing one changes the list
    for (StreamViewer* viewer : viewers) {
        if (!m_mayWatch(viewer->peerAddress()) || viewer->stalledFor() >= m_limits.stalledViewer)
            viewer->abort();
    }
}

int MjpegStreamServer::viewersFrom(const QHostAddress& address) const {
    return int(std::count_if(m_viewers.begin(), m_viewers.end(), [&](const StreamViewer* viewer) {
        return viewer->peerAddress().isEqual(address, QHostAddress::TolerantConversion);
    }));
}

void MjpegStreamServer::publish(const QByteArray& frame) {
    // A viewer may close while being written to; walk a copy.
    const QList<StreamViewer*> viewers = m_viewers;
    for (StreamViewer* viewer : viewers) viewer->push(frame);
}

void MjpegStreamServer::close() {
    m_recheck->stop();
    m_tcp->close();
    m_heads->abortAll();
    const QList<StreamViewer*> viewers = std::exchange(m_viewers, {});
    for (StreamViewer* viewer : viewers) {
        disconnect(viewer, nullptr, this, nullptr);
        viewer->abort();
    }
    if (!viewers.isEmpty()) emit viewerCountChanged(0);
}

}  // namespace corvanta::remote
