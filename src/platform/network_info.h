#pragma once

#include <optional>

#include <QList>
#include <QString>

namespace corvanta::platform {

// One network interface with its addresses, as the system lists them.
struct NetworkInterfaceInfo {
    struct Address {
        QString text;  // dotted or colon form
        bool loopback = false;
    };
    QString name;
    QList<Address> addresses;
};

// What the computer knows about its own network connections.
class NetworkInfo {
public:
    virtual ~NetworkInfo() = default;

    // The address of the Wi-Fi connection, when there is one.
    virtual std::optional<QString> wifiAddress() = 0;
    // Every interface in the system's order, each with its addresses in order; none when the
    // system could not list them.
    virtual std::optional<QList<NetworkInterfaceInfo>> interfaces() = 0;
};

}  // namespace corvanta::platform
