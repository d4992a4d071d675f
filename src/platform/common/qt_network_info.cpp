#include "qt_network_info.h"

#include <QNetworkInterface>

namespace corvanta::platform {

namespace {

bool isUp(const QNetworkInterface& interface) {
    return interface.flags().testFlags(QNetworkInterface::IsUp | QNetworkInterface::IsRunning);
}

}  // namespace

std::optional<QString> QtNetworkInfo::wifiAddress() {
    const QList<QNetworkInterface> all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& interface : all) {
        if (interface.type() != QNetworkInterface::Wifi || !isUp(interface)) continue;
        const QList<QNetworkAddressEntry> entries = interface.addressEntries();
        for (const QNetworkAddressEntry& entry : entries) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) return entry.ip().toString();
        }
    }
    return std::nullopt;
}

std::optional<QList<NetworkInterfaceInfo>> QtNetworkInfo::interfaces() {
    QList<NetworkInterfaceInfo> result;
    const QList<QNetworkInterface> all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& interface : all) {
        NetworkInterfaceInfo info;
        info.name = interface.name();
        const QList<QNetworkAddressEntry> entries = interface.addressEntries();
        for (const QNetworkAddressEntry& entry : entries) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol) continue;
            info.addresses.append({entry.ip().toString(), entry.ip().isLoopback()});
        }
        result.append(info);
    }
    return result;
}

}  // namespace corvanta::platform
