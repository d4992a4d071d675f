#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QNetworkRequest>
#include <QObject>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>
#include <QWebSocket>

// A phone stand-in for loopback tests: one WebSocket connection that keeps every frame it receives.
class WsPeer : public QObject {
public:
    explicit WsPeer(QObject* parent = nullptr) : QObject(parent) {
        connect(&m_socket, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
            frames.append(text);
            messages.append(QJsonDocument::fromJson(text.toUtf8()).object());
        });
        connect(&m_socket, &QWebSocket::disconnected, this, [this] { closed = true; });
    }

    // Opens ws://127.0.0.1:port/path and waits for the handshake; false when it failed.
    bool open(quint16 port, const QString& path = QStringLiteral("/")) {
        QUrl url;
        url.setScheme(QStringLiteral("ws"));
        url.setHost(QStringLiteral("127.0.0.1"));
        url.setPort(port);
        url.setPath(path);
        m_socket.open(url);
        (void)QTest::qWaitFor(
            [this] { return m_socket.state() == QAbstractSocket::ConnectedState || closed; }, 5000);
        return m_socket.state() == QAbstractSocket::ConnectedState;
    }

    void send(const QString& text) { m_socket.sendTextMessage(text); }
    void sendBinary(const QByteArray& bytes) { m_socket.sendBinaryMessage(bytes); }
    void close() { m_socket.close(); }
    bool isOpen() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    QWebSocket& socket() { return m_socket; }

    // Waits until `count` messages have arrived.
    bool waitForCount(qsizetype count, int timeoutMs = 5000) {
        return QTest::qWaitFor([&] { return messages.size() >= count; }, timeoutMs);
    }
    // Sends a ping and waits for its pong: every frame sent before it has then been dispatched.
    bool roundTrip() {
        const qsizetype before = messages.size();
        send(QStringLiteral("{\"type\":\"ping\"}"));
        if (!QTest::qWaitFor([&] { return hasTypeSince(before, QStringLiteral("pong")); }, 5000))
            return false;
        return true;
    }
    bool hasTypeSince(qsizetype from, const QString& type) const {
        for (qsizetype i = from; i < messages.size(); ++i) {
            if (messages[i].value(QStringLiteral("type")).toString() == type) return true;
        }
        return false;
    }
    QList<QJsonObject> ofType(const QString& type) const {
        QList<QJsonObject> found;
        for (const QJsonObject& m : messages) {
            if (m.value(QStringLiteral("type")).toString() == type) found.append(m);
        }
        return found;
    }
    // Waits for the first message of that type; an empty object when none came.
    QJsonObject waitForType(const QString& type, int timeoutMs = 5000) {
        (void)QTest::qWaitFor([&] { return !ofType(type).isEmpty(); }, timeoutMs);
        const QList<QJsonObject> found = ofType(type);
        return found.isEmpty() ? QJsonObject() : found.first();
    }

    QList<QJsonObject> messages;
    QStringList frames;
    bool closed = false;

private:
    QWebSocket m_socket;
};

// Sends raw bytes to 127.0.0.1:port and returns whatever comes back until the server closes
// (or the wait ends).
inline QByteArray rawExchange(quint16 port, const QByteArray& request, int timeoutMs = 5000) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, timeoutMs))
        return {};
    socket.write(request);
    QByteArray response;
    (void)QTest::qWaitFor(
        [&] {
            response += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        },
        timeoutMs);
    response += socket.readAll();
    return response;
}
