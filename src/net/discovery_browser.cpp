#include "discovery_browser.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include "core/action_config.h"
#include "core/json_fields.h"

using namespace Qt::StringLiterals;

namespace corvanta::net {

DiscoveryBrowser::DiscoveryBrowser(OnFound onFound, UdpTarget listen)
    : m_onFound(std::move(onFound)), m_listen(std::move(listen)) {}

DiscoveryBrowser::~DiscoveryBrowser() {
    stop();
}

bool DiscoveryBrowser::start() {
    stop();
    auto socket = std::make_unique<QUdpSocket>();
    // Shared, so that a second phone instance on the same machine hears the beacons as well.
    if (!socket->bind(m_listen.address, m_listen.port,
                      QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
        m_error = socket->errorString();
        return false;
    }
    m_error.clear();
    QObject::connect(socket.get(), &QUdpSocket::readyRead, socket.get(), [this] { readPending(); });
    m_socket = std::move(socket);
    return true;
}

void DiscoveryBrowser::stop() {
    if (!m_socket) return;
    m_socket->disconnect();
    m_socket->close();
    // The socket may be the one whose signal is being handled: let it go once that is over.
    m_socket.release()->deleteLater();
}

quint16 DiscoveryBrowser::localPort() const {
    return m_socket ? m_socket->localPort() : 0;
}

void DiscoveryBrowser::readPending() {
    // A datagram left unread would hold back the signal for every later one.
    while (m_socket && m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram();
        if (!datagram.isValid()) continue;
        if (const auto found = readBeacon(datagram.data(), datagram.senderAddress()); found && m_onFound) {
            m_onFound(*found);
        }
    }
}

std::optional<FoundMac> DiscoveryBrowser::readBeacon(const QByteArray& payload, const QHostAddress& sender) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(payload, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject beacon = document.object();
    if (beacon.value("app"_L1) != QJsonValue(u"corvanta"_s)) return std::nullopt;
    const QJsonValue port = beacon.value("port"_L1);
    if (!port.isUndefined() && !json::asInteger(port)) return std::nullopt;
    bool isIpv4 = false;
    const quint32 ipv4 = sender.toIPv4Address(&isIpv4);
    if (!isIpv4) return std::nullopt;
    const QJsonValue name = beacon.value("name"_L1);
    const qint64 announcedPort = port.isUndefined() ? 53117 : *json::asInteger(port);
    return FoundMac{name.isUndefined() || name.isNull() ? u"Mac"_s : textForm(name),
                    QHostAddress(ipv4).toString(),
                    announcedPort > 0 && announcedPort <= 65535 ? static_cast<int>(announcedPort) : 53117};
}

}  // namespace corvanta::net
