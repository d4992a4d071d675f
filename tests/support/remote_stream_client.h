#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QTcpSocket>
#include <QTest>

// Requests the screen stream over plain TCP and keeps every byte of the answer, so tests can compare
// the stream byte for byte and take the frames out of it.
class StreamClient {
public:
    // Connects from `from` (any loopback address works on Linux) and sends a request for `path`.
    bool request(quint16 port, const QByteArray& method = "GET", const QByteArray& path = "/stream",
                 const QHostAddress& from = QHostAddress::LocalHost) {
        if (!socket.bind(from, 0)) return false;
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (!socket.waitForConnected(5000)) return false;
        socket.write(method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        return true;
    }

    // The bytes before the first frame: status line and header fields.
    QByteArray head() const {
        const qsizetype end = received.indexOf("\r\n\r\n");
        return end < 0 ? QByteArray() : received.left(end + 4);
    }

    // The JPEG bytes of every complete frame received so far.
    QList<QByteArray> frames() const {
        QList<QByteArray> frames;
        qsizetype at = head().size();
        while (at > 0) {
            const qsizetype lengthAt = received.indexOf("Content-Length: ", at);
            const qsizetype bodyAt = received.indexOf("\r\n\r\n", at);
            if (lengthAt < 0 || bodyAt < 0) break;
            const qsizetype length = received.mid(lengthAt + 16, bodyAt - lengthAt - 16).toLongLong();
            if (received.size() < bodyAt + 4 + length + 2) break;
            frames.append(received.mid(bodyAt + 4, length));
            at = bodyAt + 4 + length + 2;
        }
        return frames;
    }

    bool waitForFrames(int count, int timeoutMs = 10000) {
        return QTest::qWaitFor([&] { return frames().size() >= count; }, timeoutMs);
    }
    bool waitForClose(int timeoutMs = 10000) {
        return QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; },
                               timeoutMs);
    }

    QTcpSocket socket;
    QByteArray received;
};
