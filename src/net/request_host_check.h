#pragma once

#include <functional>

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QStringList>

namespace corvanta::net {

// Decides whether a request was meant for this computer. A web page on another site can make a
// browser talk to the computer's port under a name that resolves to one of its addresses (DNS
// rebinding); the browser then names that site in Host and Origin. Only the computer's own names and
// addresses (loopback included) are accepted. Any port is: a relay or a forwarded port may stand in
// front of the server, and the name alone tells a rebound request.
class RequestHostCheck {
public:
    using AddressSource = std::function<QList<QHostAddress>()>;

    // `names`: host names this computer answers to besides its addresses ("localhost" is always one);
    // `addresses`: the addresses of its network interfaces, asked at each check since they change.
    RequestHostCheck(QStringList names, AddressSource addresses);
    // The system's host name (and its ".local" form) and its interface addresses.
    RequestHostCheck();

    // A Host header value: "name", "name:port", "1.2.3.4:port", "[::1]:port".
    bool allowsHost(const QByteArray& host) const;
    // A WebSocket upgrade from a web page: only the page this computer served, whose origin is
    // "http://" followed by the very Host the request names.
    bool allowsOrigin(const QByteArray& origin, const QByteArray& host) const;

private:
    bool isOwnName(const QString& name) const;

    QStringList m_names;  // lower case
    AddressSource m_addresses;
};

}  // namespace corvanta::net
