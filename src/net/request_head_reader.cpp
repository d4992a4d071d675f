#include "request_head_reader.h"

#include <algorithm>

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

namespace corvanta::net {

RequestHeadReader::RequestHeadReader(Limits limits, OnHead onHead, QObject* parent)
    : QObject(parent), m_limits(limits), m_onHead(std::move(onHead)) {}

void RequestHeadReader::add(QTcpSocket* socket) {
    if (int(m_sockets.size()) >= m_limits.pending ||
        pendingFrom(socket->peerAddress()) >= m_limits.pendingPerAddress) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    m_sockets.insert(socket);
    // Past this the socket stops reading from the network: the head must fit.
    socket->setReadBufferSize(m_limits.bytes);
    auto* timer = new QTimer(socket);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, socket, [this, socket] { reply(socket, "408 Request Timeout"); });
    timer->start(m_limits.timeout);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        if (m_sockets.remove(socket)) socket->deleteLater();
    });
    if (socket->bytesAvailable() > 0) read(socket);
}

int RequestHeadReader::pendingFrom(const QHostAddress& address) const {
    return int(std::count_if(m_sockets.begin(), m_sockets.end(), [&](const QTcpSocket* pending) {
        return pending->peerAddress().isEqual(address, QHostAddress::TolerantConversion);
    }));
}

void RequestHeadReader::read(QTcpSocket* socket) {
    if (!m_sockets.contains(socket)) return;
    const HttpHead head = HttpHead::parse(socket->peek(m_limits.bytes));
    switch (head.state()) {
        case HttpHead::State::Malformed:
            reply(socket, "400 Bad Request");
            return;
        case HttpHead::State::Incomplete:
            if (socket->bytesAvailable() >= m_limits.bytes)
                reply(socket, "431 Request Header Fields Too Large");
            return;
        case HttpHead::State::Complete:
            m_onHead(socket, head);
            return;
    }
}

void RequestHeadReader::release(QTcpSocket* socket) {
    m_sockets.remove(socket);
    disconnect(socket, nullptr, this, nullptr);
    for (QTimer* timer : socket->findChildren<QTimer*>(Qt::FindDirectChildrenOnly)) {
        timer->stop();
        timer->deleteLater();  // may be the timer whose timeout got us here
    }
    socket->setReadBufferSize(0);
}

void RequestHeadReader::reply(QTcpSocket* socket, const QByteArray& status, const QByteArray& body) {
    HttpAnswer answer{status, {}, body};
    if (!body.isEmpty()) answer.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/plain; charset=utf-8")));
    reply(socket, answer);
}

void RequestHeadReader::reply(QTcpSocket* socket, const HttpAnswer& answer) {
    if (!m_sockets.contains(socket)) return;
    release(socket);
    socket->readAll();  // unread request bytes would turn the close into a reset
    QByteArray response = "HTTP/1.1 " + answer.status + "\r\n";
    for (const auto& [name, value] : answer.headers) response += name + ": " + value + "\r\n";
    // A 304 has no body, and its length would have to be the full answer's.
    if (!answer.status.startsWith("304"))
        response += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    response += "Connection: close\r\n\r\n";
    if (!answer.omitBody) response += answer.body;
    socket->write(response);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();  // after the response has been written
    if (socket->state() == QAbstractSocket::UnconnectedState) socket->deleteLater();
}

void RequestHeadReader::abortAll() {
    const QSet<QTcpSocket*> sockets = std::exchange(m_sockets, {});
    for (QTcpSocket* socket : sockets) {
        disconnect(socket, nullptr, this, nullptr);
        socket->abort();
        socket->deleteLater();
    }
}

}  // namespace corvanta::net
