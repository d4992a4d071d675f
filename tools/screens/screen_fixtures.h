#pragma once

#include <optional>

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include "core/persisted_state.h"

namespace corvanta::screens {

// The state a picture is taken in: the stored document the store loads, the session values it
// shows and the screens' preference flags.
struct ScreenFixture {
    bool isMac = true;  // the role the store runs in
    PersistedState state;
    QString connectionState = QStringLiteral("connected");
    QMap<QString, QString> liveData;
    QMap<QString, QString> tileStates;  // the phone's run state of tiles, by tile id
    QHash<QString, bool> flags;
    // The computer's pairing code and how long it still lives (negative: expired that long ago).
    std::optional<QString> pairingCode;
    qint64 pairingCodeLifetimeMs = 0;
    QString localIp = QStringLiteral("192.168.1.20");
    // The screen stream: the displays to choose from, the chosen one, whether it runs.
    QList<QJsonObject> displays;
    std::optional<int> selectedDisplayId;
    bool isScreenSharing = false;
};

// Shared pieces of fixtures.
namespace fixtures {

// Paired, onboarded, tour seen: the companion's designer face, with the starter-like decks
// "Creator" (nine tiles in several kinds), "Developer" and "Meetings".
ScreenFixture designer();
// The designer on its first showing: the guided tour has not been seen.
ScreenFixture firstDesigner();
// Onboarded, no phone paired yet: the welcome screen, with a code 73 seconds from expiry.
ScreenFixture firstPairing();
// The welcome screen after its code ran out.
ScreenFixture expiredCode();
// Paired with two phones ("Sam's Pixel", an iPad), one connected, a valid code for a further one.
ScreenFixture twoPhones();
// The same after the code for a further phone ran out.
ScreenFixture twoPhonesCodeExpired();
// One display, a phone connected, not sharing.
ScreenFixture shareIdle();
// Sharing the only display.
ScreenFixture sharing();
// Two displays, the second chosen, sharing.
ScreenFixture sharingTwoDisplays();
// Nothing seen yet: the first-run slides.
ScreenFixture firstRun();
// A phone that paired with "Studio PC" before (so it can wake it) and is not connected now.
ScreenFixture phoneNotConnected();
// A phone on its first start: the slides.
ScreenFixture phoneFirstRun();
// A phone that has just paired: its link is still being set up.
ScreenFixture phoneJustPaired();
// Connected to "Studio PC", holding the designer's decks (the shell tile "Ninth" asks before it runs);
// the home tour seen.
ScreenFixture phoneConnected();
// The same on its first connection: the home tour has not been seen.
ScreenFixture phoneFirstConnected();
// Connected before, the link being re-established.
ScreenFixture phoneReconnecting();
// The phone after "Disconnect": still paired, so the welcome offers the way back first.
ScreenFixture phonePairedButDisconnected();
// Reconnecting, one tile tapped meanwhile and one whose run the computer asks about.
ScreenFixture phoneTilesWaiting();
// A Start-menu folder with a handful of shortcuts (two of them system tools), made once per run:
// the designer's catalog lists these as the installed applications.
QString startMenuFolder();

}  // namespace fixtures

}  // namespace corvanta::screens
