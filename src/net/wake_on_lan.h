#pragma once

#include <array>
#include <optional>

#include <QByteArray>
#include <QHostAddress>
#include <QString>

#include "udp_target.h"

// Waking a sleeping computer with the standard magic packet.
namespace corvanta::net {

using HardwareAddress = std::array<quint8, 6>;

// Where the packet goes: the limited broadcast address, discard port.
inline UdpTarget defaultWakeTarget() {
    return {QHostAddress(QHostAddress::Broadcast), 9};
}

enum class WakeOutcome {
    sent,
    noAddress,    // no hardware address known, or not twelve digits once separators are removed
    formatError,  // twelve characters, but not all of them hexadecimal
    sendFailed,
};

// The six bytes of a hardware address written with ":" or "-" separators, or none; `formatError`
// says whether a twelve-character text failed because a pair is not hexadecimal.
std::optional<HardwareAddress> readHardwareAddress(const QString& text, bool* formatError = nullptr);

// Six bytes 0xFF, then the address sixteen times: 102 bytes.
QByteArray magicPacket(const HardwareAddress& address);

// Reads the address, builds the packet and sends it once from a fresh UDP socket. Nothing is sent
// when the address cannot be read.
WakeOutcome sendWakeOnLan(const std::optional<QString>& macAddress,
                          const UdpTarget& target = defaultWakeTarget());

}  // namespace corvanta::net
