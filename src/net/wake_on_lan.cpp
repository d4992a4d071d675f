#include "wake_on_lan.h"

#include <QUdpSocket>

using namespace Qt::StringLiterals;

namespace corvanta::net {

namespace {

int hexValue(QChar c) {
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    return -1;
}

}  // namespace

std::optional<HardwareAddress> readHardwareAddress(const QString& text, bool* formatError) {
    if (formatError) *formatError = false;
    QString digits = text;
    digits.remove(u':').remove(u'-');
    digits = digits.toLower();
    if (digits.size() != 12) return std::nullopt;
    HardwareAddress address{};
    for (int i = 0; i < 6; ++i) {
        const int high = hexValue(digits.at(2 * i));
        const int low = hexValue(digits.at(2 * i + 1));
        if (high < 0 || low < 0) {
            if (formatError) *formatError = true;
            return std::nullopt;
        }
        address[i] = static_cast<quint8>(high * 16 + low);
    }
    return address;
}

QByteArray magicPacket(const HardwareAddress& address) {
    QByteArray packet(6, '\xff');
    packet.reserve(6 + 16 * 6);
    for (int i = 0; i < 16; ++i) packet.append(reinterpret_cast<const char*>(address.data()), 6);
    return packet;
}

WakeOutcome sendWakeOnLan(const std::optional<QString>& macAddress, const UdpTarget& target) {
    if (!macAddress || macAddress->isEmpty()) return WakeOutcome::noAddress;
    bool formatError = false;
    const auto address = readHardwareAddress(*macAddress, &formatError);
    if (!address) return formatError ? WakeOutcome::formatError : WakeOutcome::noAddress;
    QUdpSocket socket;
    if (!socket.bind(QHostAddress::AnyIPv4, 0)) return WakeOutcome::sendFailed;
    // Qt allows broadcasts on UDP sockets from the start.
    const QByteArray packet = magicPacket(*address);
    const qint64 written = socket.writeDatagram(packet, target.address, target.port);
    socket.close();
    return written == packet.size() ? WakeOutcome::sent : WakeOutcome::sendFailed;
}

}  // namespace corvanta::net
