#pragma once

#include <chrono>
#include <functional>

#include <QByteArray>
#include <QObject>
#include <QSet>

#include "http_answer.h"
#include "http_head.h"

class QHostAddress;
class QTcpSocket;

namespace corvanta::net {

// Bounds on what a peer can make us hold before its request head is complete.
struct RequestHeadLimits {
    qint64 bytes = 16 * 1024;                 // request line and header fields
    std::chrono::milliseconds timeout{5000};  // for the whole head to arrive
    int pending = 64;                         // sockets still sending their head
    int pendingPerAddress = 8;                // of those, from one peer address
};

// Holds freshly accepted sockets until their HTTP request head has arrived. A complete head is
// handed to the owner, which answers it (reply) or takes the socket over (release); a malformed,
// oversized or late head is answered here and the socket closed. The head is only peeked at, so an
// owner that takes the socket over can read it again (a WebSocket handshake does).
class RequestHeadReader : public QObject {
    Q_OBJECT

public:
    using Limits = RequestHeadLimits;
    // Called once per socket with its complete head; must end in reply() or release().
    using OnHead = std::function<void(QTcpSocket* socket, const HttpHead& head)>;

    RequestHeadReader(Limits limits, OnHead onHead, QObject* parent = nullptr);

    // Starts reading the socket's head; a socket beyond the pending limits (in all, or from its
    // peer's address) is closed at once, so one peer cannot take every slot.
    void add(QTcpSocket* socket);
    // Answers with the status (and a plain-text body), then closes once the answer is written.
    void reply(QTcpSocket* socket, const QByteArray& status, const QByteArray& body = {});
    // The same with a whole answer of the owner's making.
    void reply(QTcpSocket* socket, const HttpAnswer& answer);
    // The socket leaves the head stage with its head unread; the caller owns what happens next.
    void release(QTcpSocket* socket);
    // Closes every socket still waiting for its head.
    void abortAll();

private:
    void read(QTcpSocket* socket);
    int pendingFrom(const QHostAddress& address) const;

    Limits m_limits;
    OnHead m_onHead;
    QSet<QTcpSocket*> m_sockets;
};

}  // namespace corvanta::net
