#include "discovery_advertiser.h"

#include <QCborMap>
#include <QTimer>
#include <QUdpSocket>

#include "core/json_text.h"

using namespace Qt::StringLiterals;

namespace corvanta::net {

DiscoveryAdvertiser::DiscoveryAdvertiser(QString name, int port, UdpTarget target,
                                         std::chrono::milliseconds interval, QObject* parent)
    : QObject(parent),
      m_name(std::move(name)),
      m_port(port),
      m_target(std::move(target)),
      m_interval(interval) {}

DiscoveryAdvertiser::~DiscoveryAdvertiser() {
    stop();
}

QByteArray DiscoveryAdvertiser::payload(const QString& name, int port) {
    QCborMap beacon;
    beacon.insert(u"app"_s, u"corvanta"_s);
    beacon.insert(u"name"_s, name);
    beacon.insert(u"port"_s, port);
    return toJsonText(beacon);
}

bool DiscoveryAdvertiser::start() {
    stop();
    auto* socket = new QUdpSocket(this);
    // Qt allows broadcasts on every UDP socket it opens.
    if (!socket->bind(QHostAddress(QHostAddress::AnyIPv4), 0)) {
        m_error = socket->errorString();
        delete socket;
        return false;
    }
    m_socket = socket;
    m_payload = payload(m_name, m_port);
    m_timer = new QTimer(this);
    m_timer->setInterval(m_interval);
    connect(m_timer, &QTimer::timeout, this, &DiscoveryAdvertiser::send);
    m_timer->start();
    return true;
}

void DiscoveryAdvertiser::send() {
    // A failed send (no network yet) is skipped; the next tick tries again.
    if (m_socket) m_socket->writeDatagram(m_payload, m_target.address, m_target.port);
}

void DiscoveryAdvertiser::stop() {
    delete m_timer;
    m_timer = nullptr;
    if (m_socket) {
        m_socket->close();
        delete m_socket;
        m_socket = nullptr;
    }
}

}  // namespace corvanta::net
