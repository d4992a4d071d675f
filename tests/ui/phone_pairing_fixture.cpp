#include "phone_pairing_fixture.h"

#include <QNetworkDatagram>

using namespace Qt::StringLiterals;

namespace corvanta::test {

PhonePairingFixture::PhonePairingFixture(QObject* parent) : QObject(parent) {
    if (!m_wakeReceiver.bind(QHostAddress::LocalHost, 0)) qFatal("wake receiver could not bind");
    connect(&m_wakeReceiver, &QUdpSocket::readyRead, this, [this] {
        while (m_wakeReceiver.hasPendingDatagrams()) {
            m_wakeReceiver.receiveDatagram();
            ++m_wakePackets;
        }
        emit received();
    });
    connect(&m_server, &testing::FakeMacServer::messageReceived, this, &PhonePairingFixture::received);
    m_server.name = u"Desk"_s;
    m_server.macAddress = u"AA:BB:CC:DD:EE:FF"_s;
    auto options = PhoneStoreFixture::quickOptions();
    options.wakeTarget = {QHostAddress(QHostAddress::LocalHost), m_wakeReceiver.localPort()};
    m_phone.start(options);
}

PhonePairingFixture::~PhonePairingFixture() {
    m_phone.store->dispose();
}

QString PhonePairingFixture::lastPairCode() const {
    // The code itself never reaches the computer: the handshake proved the phone knew this one.
    return m_server.messages(u"pair"_s).isEmpty() ? QString() : m_server.code;
}

void PhonePairingFixture::setPairReply(const QString& reply) {
    using Reply = testing::FakeMacServer::PairReply;
    m_server.pairReply = reply == u"accept"_s   ? Reply::accept
                         : reply == u"refuse"_s ? Reply::refuse
                                                : Reply::silent;
}

void PhonePairingFixture::setFoundMac(const QString& name, const QString& host) {
    m_phone.store->session().foundMac = FoundMac{name, host};
    m_phone.store->notifyListeners();
}

void PhonePairingFixture::setMacAddress(const QString& address) {
    m_phone.store->session().macAddress = address;
    m_phone.store->notifyListeners();
}

void PhonePairingFixture::handLink(const QString& link) {
    m_phone.store->session().pairingLink = link;
    m_phone.store->notifyListeners();
}

}  // namespace corvanta::test
