#pragma once

#include "platform/network_info.h"

namespace corvanta::platform {

// Network information from QNetworkInterface. Only IPv4 addresses are reported: the host server
// listens on IPv4, so an IPv6 address would be of no use to a phone.
class QtNetworkInfo : public NetworkInfo {
public:
    std::optional<QString> wifiAddress() override;
    std::optional<QList<NetworkInterfaceInfo>> interfaces() override;
};

}  // namespace corvanta::platform
