#pragma once

#include <QObject>
#include <QUdpSocket>

#include "support/fake_mac_server.h"
#include "support/phone_store_fixture.h"

namespace corvanta::test {

// A phone-role store whose link pairs with a scripted computer on loopback, for the pairing
// screens' tests. Wake-on-LAN packets come to a loopback socket of the fixture.
class PhonePairingFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(corvanta::AppStore* store READ store CONSTANT)
    Q_PROPERTY(int serverPort READ serverPort CONSTANT)
    Q_PROPERTY(int pairRequests READ pairRequests NOTIFY received)
    // The code the computer shows; over the secure link only a phone that knows it gets to "pair".
    Q_PROPERTY(QString computerCode READ computerCode WRITE setComputerCode NOTIFY received)
    Q_PROPERTY(QString computerFingerprint READ computerFingerprint CONSTANT)
    // The code of the last pairing the computer took.
    Q_PROPERTY(QString lastPairCode READ lastPairCode NOTIFY received)
    Q_PROPERTY(int wakePackets READ wakePackets NOTIFY received)

public:
    explicit PhonePairingFixture(QObject* parent = nullptr);
    ~PhonePairingFixture() override;

    AppStore* store() const { return m_phone.store.get(); }
    int serverPort() const { return m_server.port(); }
    int pairRequests() const { return int(m_server.messages(QStringLiteral("pair")).size()); }
    QString lastPairCode() const;
    QString computerCode() const { return m_server.code; }
    QString computerFingerprint() const { return m_server.identity.fingerprint(); }
    void setComputerCode(const QString& code) { m_server.code = code; }
    int wakePackets() const { return m_wakePackets; }

    // "accept", "refuse" or "silent".
    Q_INVOKABLE void setPairReply(const QString& reply);
    Q_INVOKABLE void setFoundMac(const QString& name, const QString& host);
    Q_INVOKABLE void setMacAddress(const QString& address);
    // As the program does with its argument or a clicked link.
    Q_INVOKABLE void handLink(const QString& link);

signals:
    void received();

private:
    QUdpSocket m_wakeReceiver;
    int m_wakePackets = 0;
    testing::FakeMacServer m_server;
    PhoneStoreFixture m_phone;
};

}  // namespace corvanta::test
