#pragma once

#include <QHostAddress>

namespace corvanta::net {

// Where a datagram goes. The defaults of each use are the network's broadcast address; tests point
// them at loopback.
struct UdpTarget {
    QHostAddress address;
    quint16 port = 0;
};

}  // namespace corvanta::net
