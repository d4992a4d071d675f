#pragma once

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

#include "core/app_store.h"
#include "platform/fake/recording_device.h"
#include "platform/scheme_handler.h"
#include "ui/phone/phone_device.h"

namespace corvanta::testing {
class FakeMacServer;
}
struct CompanionFixture;
struct PhoneStoreFixture;

// Counts the user's choices of the program as the opener of pairing links.
struct RecordingLinkOpener : corvanta::platform::SchemeHandler {
    int choices = 0;
    std::optional<QString> registerHandler(const QString&) override { return std::nullopt; }
    std::optional<QString> makeDefault(const QString&) override {
        ++choices;
        return std::nullopt;
    }
};

// A paired phone-role store for the phone screens, with its device on recording fakes. The computer
// is either a scripted fake on loopback (runs wait for answerRun) or the real companion services on
// fakes (runs answer at once; its stored document can be read).
class PhoneShellFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(corvanta::AppStore* store READ store NOTIFY started)
    Q_PROPERTY(corvanta::PhoneDevice* device READ device NOTIFY started)
    Q_PROPERTY(int reviewRequests READ reviewRequests)
    Q_PROPERTY(int portraitLocks READ portraitLocks)
    Q_PROPERTY(QStringList soundsPlayed READ soundsPlayed)
    Q_PROPERTY(int linkOpenerChoices READ linkOpenerChoices)

public:
    explicit PhoneShellFixture(QObject* parent = nullptr);
    ~PhoneShellFixture() override;

    corvanta::AppStore* store() const;
    corvanta::PhoneDevice* device() const { return m_device.get(); }
    int reviewRequests() const { return m_review.requests; }
    int portraitLocks() const { return m_orientation.portraitLocks; }
    QStringList soundsPlayed() const { return m_sounds; }
    int linkOpenerChoices() const { return m_linkOpener.choices; }

    // Pairs with the scripted computer, which syncs two decks: "deckA" (4 columns: t1 openUrl,
    // t2 shell with confirmation) and "deckB" (3 columns, neon: t3 media).
    Q_INVOKABLE bool pairWithFakeComputer();
    // Pairs with the companion services, whose first start makes the starter decks.
    Q_INVOKABLE bool pairWithCompanion();
    // The same, with a capture that sends the same 320 × 180 JPEG every 40 ms: its left half red,
    // its right half blue.
    Q_INVOKABLE bool pairWithStreamingCompanion();

    // The companion's screen stream: start or stop it as its panel does.
    Q_INVOKABLE bool setCompanionSharing(bool on);
    // The lines the companion's input process received ("click <x> <y> <button>" and others).
    Q_INVOKABLE QStringList companionInputLines() const;
    // The companion closes the phone's connection, as a network drop would; true once the phone has
    // resumed by itself.
    Q_INVOKABLE bool dropCompanionLink();

    // A second scripted computer, "Studio" with the code 975310; returns its port.
    Q_INVOKABLE int startSecondComputer();
    // A pairing link handed to the program, as a click or a second start hands it over; it may be
    // used for `usableMs`.
    Q_INVOKABLE void receiveLink(const QString& text,
                                 int usableMs = corvanta::ReceivedPairingLink::kUsableMs);
    Q_INVOKABLE bool hasWaitingLink() const;

    // Messages the scripted computer received, of one type or all.
    Q_INVOKABLE QVariantList received(const QString& type = {}) const;
    // Answers the oldest unanswered run.
    Q_INVOKABLE bool answerRun(const QString& status, const QString& message);
    Q_INVOKABLE void sendToPhone(const QVariantMap& message);
    // The computer goes away for good and the phone shows the link as "offline".
    Q_INVOKABLE void dropLink();
    // Puts the phone's link into a state by hand, for pictures of states a fake computer cannot cause.
    Q_INVOKABLE void showConnectionState(const QString& state);
    Q_INVOKABLE void setRunCount(int count);
    // The companion's decks as its stored document holds them.
    Q_INVOKABLE QVariantList companionDecks();
    // Where pictures of the screens go: $PHONE_SHOTS, else the working folder.
    Q_INVOKABLE QString shotsFolder() const;
    // The phone's decks as its store holds them.
    Q_INVOKABLE QVariantList phoneDecks() const;

signals:
    void started();

private:
    void makeDevice(PhoneStoreFixture& phone);

    std::unique_ptr<corvanta::testing::FakeMacServer> m_server;
    std::unique_ptr<corvanta::testing::FakeMacServer> m_secondServer;
    std::unique_ptr<PhoneStoreFixture> m_phone;
    std::unique_ptr<CompanionFixture> m_companion;
    QTemporaryDir m_dir;
    corvanta::platform::RecordingHaptics m_haptics;
    corvanta::platform::RecordingClickSound m_click;
    corvanta::platform::RecordingOrientationLock m_orientation;
    corvanta::platform::RecordingReviewPrompt m_review;
    RecordingLinkOpener m_linkOpener;
    std::unique_ptr<corvanta::PhoneDevice> m_device;
    QStringList m_sounds;
    int m_answeredRuns = 0;
};
