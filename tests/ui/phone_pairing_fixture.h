#pragma once

#include <QObject>
#include <QUdpSocket>

#include <memory>

#include "platform/fake/fake_prefs_store.h"
#include "platform/fake/recording_device.h"
#include "support/fake_mac_server.h"
#include "support/phone_store_fixture.h"
#include "ui/phone/phone_device.h"

namespace corvanta::test {

// A phone-role store whose link pairs with a scripted computer on loopback, for the pairing
// screens' and the shell's tests. Wake-on-LAN packets come to a loopback socket of the fixture; the
// device is made of recording fakes; a lost link is retried within a few hundred milliseconds.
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
    Q_PROPERTY(corvanta::PhoneDevice* device READ device CONSTANT)
    Q_PROPERTY(int runRequests READ runRequests NOTIFY received)
    Q_PROPERTY(int shareRequests READ shareRequests NOTIFY received)
    Q_PROPERTY(int shareStops READ shareStops NOTIFY received)
    // The computer answers every run at once with "success".
    Q_PROPERTY(bool answerRuns READ answerRuns WRITE setAnswerRuns NOTIFY received)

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
    PhoneDevice* device() const { return m_device.get(); }
    int runRequests() const { return int(m_server.messages(QStringLiteral("run")).size()); }
    int shareRequests() const { return int(m_server.messages(QStringLiteral("requestScreenShare")).size()); }
    int shareStops() const { return int(m_server.messages(QStringLiteral("stopScreenShare")).size()); }
    bool answerRuns() const { return m_server.answerRuns; }
    void setAnswerRuns(bool answer) { m_server.answerRuns = answer; }

    // "accept", "refuse" or "silent".
    Q_INVOKABLE void setPairReply(const QString& reply);
    Q_INVOKABLE void setFoundMac(const QString& name, const QString& host, int port = 53117);
    Q_INVOKABLE void setMacAddress(const QString& address);
    // As the program does with its argument or a clicked link.
    Q_INVOKABLE void handLink(const QString& link);
    // Pairs with the computer by its code, the introduction slides seen; the computer's one deck
    // holds tile "t1" ("Lamp"). False when that failed.
    Q_INVOKABLE bool pair();
    // The computer goes away (its connections close, it takes no new ones) and comes back.
    Q_INVOKABLE void computerAway();
    Q_INVOKABLE void computerBack();

signals:
    void received();

private:
    QUdpSocket m_wakeReceiver;
    int m_wakePackets = 0;
    testing::FakeMacServer m_server;
    PhoneStoreFixture m_phone;
    platform::FakePrefsStore m_devicePrefs;
    platform::RecordingHaptics m_haptics;
    platform::RecordingClickSound m_click;
    platform::RecordingOrientationLock m_orientation;
    platform::RecordingReviewPrompt m_review;
    std::unique_ptr<PhoneDevice> m_device;
};

}  // namespace corvanta::test
