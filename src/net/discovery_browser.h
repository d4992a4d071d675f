#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QHostAddress>
#include <QString>

#include "core/session_state.h"
#include "udp_target.h"

class QUdpSocket;

namespace corvanta::net {

// Listens for the computers' beacons so that the phone knows an address without the user typing
// one. Anything that is not a beacon of this system is dropped silently.
class DiscoveryBrowser {
public:
    static constexpr quint16 kBeaconPort = 53118;
    // Where beacons are heard: every IPv4 interface on the beacon port.
    static UdpTarget defaultEndpoint() { return {QHostAddress(QHostAddress::AnyIPv4), kBeaconPort}; }
    using OnFound = std::function<void(const FoundMac&)>;

    explicit DiscoveryBrowser(OnFound onFound, UdpTarget listen = defaultEndpoint());
    ~DiscoveryBrowser();
    DiscoveryBrowser(const DiscoveryBrowser&) = delete;
    DiscoveryBrowser& operator=(const DiscoveryBrowser&) = delete;

    // Binds the listening socket; false (see errorString) when the port cannot be had.
    bool start();
    void stop();
    bool isListening() const { return m_socket != nullptr; }
    // The bound port while listening (the system's choice when asked for port 0), else 0.
    quint16 localPort() const;
    QString errorString() const { return m_error; }

    // The computer a datagram announces, or none when it is no beacon of this system: the payload is
    // a JSON object whose "app" is "corvanta" and whose "port", when given, is an integer; the name
    // is "Mac" when missing; the host is the sender's IPv4 address; the port 53117 when missing or
    // out of range.
    static std::optional<FoundMac> readBeacon(const QByteArray& payload, const QHostAddress& sender);

private:
    void readPending();

    OnFound m_onFound;
    UdpTarget m_listen;
    std::unique_ptr<QUdpSocket> m_socket;
    QString m_error;
};

}  // namespace corvanta::net
