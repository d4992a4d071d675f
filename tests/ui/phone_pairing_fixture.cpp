#include "phone_pairing_fixture.h"

#include <QCoro/QCoroTask>
#include <QNetworkDatagram>
#include <QTest>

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
    m_server.syncFrame =
        uR"({"type":"deckSync","activeDeckId":"d1","decks":[{"id":"d1","name":"Main","icon":"grid",)"
        uR"("createdAt":1,"updatedAt":1,"gridSize":2,"theme":"default","tiles":[{"id":"t1","label":"Lamp",)"
        uR"("icon":"lightbulb","color":"teal","actionType":"openUrl","actionConfig":{"url":"https://example.org"},)"
        uR"("requiresConfirmation":false,"position":0}]}]})"_s;
    m_server.macAddress = u"AA:BB:CC:DD:EE:FF"_s;
    auto options = PhoneStoreFixture::quickOptions();
    using namespace std::chrono_literals;
    options.limits.run = 3000ms;
    options.wakeTarget = {QHostAddress(QHostAddress::LocalHost), m_wakeReceiver.localPort()};
    options.reconnect.firstRetry = 50ms;
    options.reconnect.lastRetry = 300ms;
    m_phone.start(options);
    m_device = std::make_unique<PhoneDevice>(PhoneDevice::Services{
        m_devicePrefs, m_haptics, m_click, m_orientation, m_review, QStringLiteral(CORVANTA_SOUNDS_DIR)});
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

void PhonePairingFixture::setFoundMac(const QString& name, const QString& host, int port) {
    m_phone.store->session().foundMac = FoundMac{name, host, port};
    m_phone.store->notifyListeners();
}

void PhonePairingFixture::setMacAddress(const QString& address) {
    m_phone.store->session().macAddress = address;
    m_phone.store->notifyListeners();
}

bool PhonePairingFixture::pair() {
    m_phone.store->updateSettings(true);                      // the first-run slides are seen
    m_phone.prefs.writeBool(u"has_seen_showcase"_s, true);  // and the tour
    const net::PairingResult paired =
        QCoro::waitFor(m_phone.link->submitPairing(m_server.code, u"127.0.0.1"_s, m_server.port()));
    return paired.ok && QTest::qWaitFor([this] { return m_phone.store->activeDeckId() == u"d1"_s; });
}

void PhonePairingFixture::computerAway() {
    m_server.stopListening();
    m_server.closeConnections();
}

void PhonePairingFixture::computerBack() {
    if (!m_server.listenAgain()) qWarning("the fake computer's port was taken meanwhile");
}

void PhonePairingFixture::handLink(const QString& link) {
    m_phone.store->session().pairingLink = link;
    m_phone.store->notifyListeners();
}

}  // namespace corvanta::test
