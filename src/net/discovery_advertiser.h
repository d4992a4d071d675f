#pragma once

#include <chrono>

#include <QByteArray>
#include <QObject>
#include <QString>

#include "udp_target.h"

class QTimer;
class QUdpSocket;

namespace corvanta::net {

// The computer's beacon: once a second a small UDP datagram that tells phones on the network the
// computer's name and the host server's port.
class DiscoveryAdvertiser : public QObject {
    Q_OBJECT

public:
    static constexpr quint16 kBeaconPort = 53118;
    static UdpTarget defaultTarget() { return {QHostAddress(QHostAddress::Broadcast), kBeaconPort}; }

    DiscoveryAdvertiser(QString name, int port, UdpTarget target = defaultTarget(),
                        std::chrono::milliseconds interval = std::chrono::seconds(1),
                        QObject* parent = nullptr);
    ~DiscoveryAdvertiser() override;

    // The datagram: {"app":"corvanta","name":…,"port":…} in that order.
    static QByteArray payload(const QString& name, int port);

    // Opens the socket and starts the timer; the first beacon goes out one interval later. False
    // when no socket could be opened, with errorString() telling why.
    bool start();
    void stop();
    bool isRunning() const { return m_socket != nullptr; }
    QString errorString() const { return m_error; }

private:
    void send();

    const QString m_name;
    const int m_port;
    const UdpTarget m_target;
    const std::chrono::milliseconds m_interval;
    QByteArray m_payload;
    QUdpSocket* m_socket = nullptr;
    QTimer* m_timer = nullptr;
    QString m_error;
};

}  // namespace corvanta::net
