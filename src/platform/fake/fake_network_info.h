#pragma once

#include "platform/network_info.h"

namespace corvanta::platform {

// Answers with whatever the test put in.
class FakeNetworkInfo : public NetworkInfo {
public:
    std::optional<QString> wifiAddress() override { return wifi; }
    std::optional<QList<NetworkInterfaceInfo>> interfaces() override { return list; }

    std::optional<QString> wifi;
    std::optional<QList<NetworkInterfaceInfo>> list = QList<NetworkInterfaceInfo>{};
};

}  // namespace corvanta::platform
