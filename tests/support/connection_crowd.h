#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

// A crowd on loopback that keeps as many of the host server's unpaired places taken as it can: from
// each of its addresses (127.0.0.2 and on) it holds `perAddress` WebSocket connections that upgrade,
// say one ping so as not to count as silent, and then sit there. A connection that is closed or
// refused is opened again at once, so the crowd refills continuously.
class ConnectionCrowd : public QObject {
public:
    ConnectionCrowd(quint16 port, int addresses, int perAddress, QObject* parent = nullptr)
        : QObject(parent), m_port(port) {
        for (int i = 0; i < addresses; ++i) {
            const QHostAddress from(QHostAddress(QHostAddress::LocalHost).toIPv4Address() + 1 + quint32(i));
            for (int j = 0; j < perAddress; ++j) m_members << from;
        }
    }
    ~ConnectionCrowd() override { stop(); }

    void start() {
        m_running = true;
        for (const QHostAddress& from : std::as_const(m_members)) join(from);
    }
    void stop() {
        m_running = false;
        for (const QPointer<Member>& socket : std::exchange(m_sockets, {})) {
            if (socket) socket->abort();
        }
        m_open = 0;
    }

    // Connections upgraded and still open.
    int open() const { return m_open; }
    // Upgrades the server accepted so far.
    int upgrades() const { return m_upgrades; }

private:
    // One member's connection: the server's answer so far, and whether it upgraded.
    struct Member : QTcpSocket {
        Member(const QHostAddress& from, QObject* parent) : QTcpSocket(parent), from(from) {}
        QHostAddress from;
        QByteArray answer;
        bool upgraded = false;
    };

    void join(const QHostAddress& from) {
        if (!m_running) return;
        auto* member = new Member(from, this);
        m_sockets << member;
        member->bind(from, 0);
        connect(member, &QTcpSocket::connected, member, [member] {
            member->write(
                "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        });
        connect(member, &QTcpSocket::readyRead, member, [this, member] {
            if (member->upgraded) {
                member->readAll();
                return;
            }
            member->answer += member->readAll();
            if (!member->answer.contains("\r\n\r\n")) return;
            if (!member->answer.startsWith("HTTP/1.1 101")) {
                member->abort();
                return;
            }
            member->upgraded = true;
            ++m_open;
            ++m_upgrades;
            member->write(maskedText(R"({"type":"ping"})"));
        });
        connect(member, &QTcpSocket::disconnected, this, [this, member] { leave(member); });
        connect(member, &QTcpSocket::errorOccurred, this, [this, member] {
            if (member->state() == QAbstractSocket::UnconnectedState) leave(member);
        });
        member->connectToHost(QHostAddress::LocalHost, m_port);
    }

    void leave(Member* member) {
        if (!m_sockets.removeOne(member)) return;  // already left (disconnected and an error)
        if (member->upgraded) --m_open;
        member->deleteLater();
        // A refused newcomer comes back after a breath, so the crowd does not spin on refusals.
        QTimer::singleShot(member->upgraded ? 0 : 5, this, [this, from = member->from] { join(from); });
    }

    // One client text frame, masked as a client must.
    static QByteArray maskedText(const QByteArray& text) {
        const char mask[4] = {0x11, 0x22, 0x33, 0x44};
        QByteArray frame;
        frame.append(char(0x81));
        frame.append(char(0x80 | text.size()));  // short texts only
        frame.append(mask, 4);
        for (qsizetype i = 0; i < text.size(); ++i) frame.append(char(text[i] ^ mask[i % 4]));
        return frame;
    }

    quint16 m_port;
    QList<QHostAddress> m_members;
    QList<QPointer<Member>> m_sockets;
    bool m_running = false;
    int m_open = 0;
    int m_upgrades = 0;
};
