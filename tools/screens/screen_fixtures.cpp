#include "screen_fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>

#include "core/permissions.h"

using namespace Qt::StringLiterals;

namespace corvanta::screens::fixtures {

namespace {

Tile tile(const QString& id, const QString& label, const QString& icon, const QString& color, ActionType type,
          int position, QJsonObject config = {}) {
    Tile tile;
    tile.id = id;
    tile.label = label;
    tile.icon = icon;
    tile.color = color;
    tile.actionType = type;
    tile.actionConfig = std::move(config);
    tile.position = position;
    return tile;
}

Deck deck(const QString& id, const QString& name, const QString& icon, QList<Tile> tiles) {
    Deck deck;
    deck.id = id;
    deck.name = name;
    deck.icon = icon;
    deck.tiles = std::move(tiles);
    deck.createdAt = deck.updatedAt = 1765800000000;
    return deck;
}

}  // namespace

ScreenFixture designer() {
    ScreenFixture fixture;
    PersistedState& state = fixture.state;
    state.decks = {
        deck(u"deck_creator"_s, u"Creator"_s, u"clapper"_s,
             {tile(u"t_record"_s, u"Record"_s, u"video"_s, u"coral"_s, ActionType::shortcut, 0,
                   {{u"shortcutName"_s, u"Start Recording"_s}}),
              tile(u"t_camera"_s, u"Camera"_s, u"camera"_s, u"blue"_s, ActionType::toggleCamera, 1),
              tile(u"t_obs"_s, u"OBS Studio"_s, u"appWindow"_s, u"ink"_s, ActionType::openApp, 2,
                   {{u"appName"_s, u"OBS"_s}, {u"appPath"_s, u"C:/Start Menu/OBS Studio.lnk"_s}}),
              tile(u"t_export"_s, u"Export"_s, u"download"_s, u"teal"_s, ActionType::shortcut, 3),
              tile(u"t_mic"_s, u"Mute Mic"_s, u"micOff"_s, u"ink"_s, ActionType::muteMic, 4),
              tile(u"t_marker"_s, u"Clip marker"_s, u"hash"_s, u"amber"_s, ActionType::shortcut, 5),
              tile(u"t_cpu"_s, u"CPU Load"_s, u"cpu"_s, u"teal"_s, ActionType::statCpu, 6),
              tile(u"t_web"_s, u"Docs"_s, u"https://example.com/logo.png"_s, u"violet"_s, ActionType::openUrl,
                   7, {{u"url"_s, u"https://example.com"_s}}),
              tile(u"t_ninth"_s, u"Ninth"_s, u"zap"_s, u"green"_s, ActionType::shell, 8,
                   {{u"command"_s, u"echo hello"_s}})}),
        deck(u"deck_dev"_s, u"Developer"_s, u"code"_s,
             {tile(u"t_term"_s, u"Terminal"_s, u"terminal"_s, u"ink"_s, ActionType::shell, 0,
                   {{u"command"_s, u"wt.exe"_s}}),
              tile(u"t_build"_s, u"Build"_s, u"wand"_s, u"violet"_s, ActionType::hotkey, 1)}),
        deck(u"deck_meet"_s, u"Meetings"_s, u"monitorPlay"_s, {}),
    };
    state.decks[1].targetApp = u"Code"_s;
    state.activeDeckId = u"deck_creator"_s;
    Device phone;
    phone.id = u"dev_pixel"_s;
    phone.name = u"Sam's Pixel"_s;
    phone.platform = u"phone"_s;
    phone.pairedAt = phone.lastSeenAt = 1765800000000;
    state.devices = {phone};
    state.permissions = Permissions::defaults();
    state.settings.hasSeenOnboarding = true;
    state.settings.macName = u"Studio PC"_s;
    fixture.flags.insert(u"has_seen_mac_showcase"_s, true);
    fixture.liveData.insert(u"statCpu"_s, u"23%"_s);
    return fixture;
}

ScreenFixture firstDesigner() {
    ScreenFixture fixture = designer();
    fixture.flags.insert(u"has_seen_mac_showcase"_s, false);
    return fixture;
}

ScreenFixture firstPairing() {
    ScreenFixture fixture = designer();
    fixture.state.devices.clear();
    fixture.connectionState = u"notPaired"_s;
    fixture.pairingCode = u"482913"_s;
    fixture.pairingCodeLifetimeMs = 72500;
    return fixture;
}

ScreenFixture expiredCode() {
    ScreenFixture fixture = firstPairing();
    fixture.pairingCodeLifetimeMs = -4000;
    return fixture;
}

ScreenFixture twoPhones() {
    ScreenFixture fixture = designer();
    Device tablet;
    tablet.id = u"dev_ipad"_s;
    tablet.name = u"Studio iPad"_s;
    tablet.platform = u"phone"_s;
    tablet.model = u"iPad Air"_s;
    tablet.os = u"iPadOS 17.4"_s;
    tablet.pairedAt = tablet.lastSeenAt = 1765800000000;
    fixture.state.devices[0].model = u"Pixel 8"_s;
    fixture.state.devices[0].os = u"Android 14"_s;
    fixture.state.devices.append(tablet);
    fixture.pairingCode = u"205718"_s;
    fixture.pairingCodeLifetimeMs = 61500;
    return fixture;
}

ScreenFixture twoPhonesCodeExpired() {
    ScreenFixture fixture = twoPhones();
    fixture.pairingCodeLifetimeMs = -4000;
    return fixture;
}

namespace {

QJsonObject display(int id, const QString& name, int width, int height) {
    return {{u"id"_s, id}, {u"name"_s, name}, {u"width"_s, width},   {u"height"_s, height},
            {u"x"_s, 0},   {u"y"_s, 0},       {u"isMain"_s, id == 1}};
}

}  // namespace

ScreenFixture shareIdle() {
    ScreenFixture fixture = designer();
    fixture.displays = {display(1, u"Built-in Display"_s, 1920, 1080)};
    fixture.selectedDisplayId = 1;
    return fixture;
}

ScreenFixture sharing() {
    ScreenFixture fixture = shareIdle();
    fixture.isScreenSharing = true;
    return fixture;
}

ScreenFixture sharingTwoDisplays() {
    ScreenFixture fixture = sharing();
    fixture.displays.append(display(2, u"DELL U2723QE"_s, 3840, 2160));
    fixture.selectedDisplayId = 2;
    return fixture;
}

ScreenFixture firstRun() {
    ScreenFixture fixture = firstPairing();
    fixture.state.settings.hasSeenOnboarding = false;
    return fixture;
}

ScreenFixture phoneNotConnected() {
    ScreenFixture fixture;
    fixture.isMac = false;
    fixture.connectionState = u"notPaired"_s;
    Device computer;
    computer.id = u"dev_studio"_s;
    computer.name = u"Studio PC"_s;
    computer.platform = u"mac"_s;
    computer.trusted = true;
    computer.pairedAt = computer.lastSeenAt = 1765800000000;
    computer.macAddress = u"3C:7C:3F:1A:2B:4D"_s;
    fixture.state.devices = {computer};
    fixture.state.permissions = Permissions::defaults();
    fixture.state.settings.hasSeenOnboarding = true;
    // The screen viewer would reach for the computer's address: nothing may leave this machine.
    fixture.localIp = u"127.0.0.1"_s;
    return fixture;
}

ScreenFixture phoneFirstRun() {
    ScreenFixture fixture = phoneNotConnected();
    fixture.state.settings.hasSeenOnboarding = false;
    return fixture;
}

ScreenFixture phoneJustPaired() {
    ScreenFixture fixture = phoneNotConnected();
    fixture.connectionState = u"pairing"_s;
    fixture.state.settings.macName = u"Studio PC"_s;
    return fixture;
}

ScreenFixture phoneConnected() {
    ScreenFixture fixture = phoneNotConnected();
    fixture.connectionState = u"connected"_s;
    const ScreenFixture computer = designer();
    fixture.state.decks = computer.state.decks;
    fixture.state.activeDeckId = computer.state.activeDeckId;
    fixture.state.settings.macName = u"Studio PC"_s;
    for (Deck& deck : fixture.state.decks) {
        for (Tile& tile : deck.tiles) tile.requiresConfirmation = tile.id == u"t_ninth"_s;
    }
    fixture.flags.insert(u"has_seen_showcase"_s, true);
    fixture.liveData = computer.liveData;
    return fixture;
}

ScreenFixture phoneFirstConnected() {
    ScreenFixture fixture = phoneConnected();
    fixture.flags.insert(u"has_seen_showcase"_s, false);
    return fixture;
}

ScreenFixture phoneReconnecting() {
    ScreenFixture fixture = phoneConnected();
    fixture.connectionState = u"reconnecting"_s;
    return fixture;
}

ScreenFixture phonePairedButDisconnected() {
    ScreenFixture fixture = phoneNotConnected();
    Device& computer = fixture.state.devices.first();
    computer.publicKey = u"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="_s;
    computer.host = u"192.168.1.20"_s;
    computer.port = 53117;
    fixture.state.settings.macName = u"Studio PC"_s;
    return fixture;
}

ScreenFixture phoneTilesWaiting() {
    ScreenFixture fixture = phoneReconnecting();
    const QList<Tile>& tiles = fixture.state.decks.first().tiles;
    if (tiles.size() > 1) {
        fixture.tileStates.insert(tiles.at(0).id, u"queued"_s);
        fixture.tileStates.insert(tiles.at(1).id, u"waiting"_s);
    }
    return fixture;
}

QString startMenuFolder() {
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        made = true;
        const QStringList shortcuts{u"Blender.lnk"_s,
                                    u"Discord.lnk"_s,
                                    u"Google Chrome.lnk"_s,
                                    u"OBS Studio.lnk"_s,
                                    u"Spotify.lnk"_s,
                                    u"Visual Studio Code.lnk"_s,
                                    u"Windows Terminal.lnk"_s,
                                    u"System Tools/Disk Cleanup.lnk"_s,
                                    u"Administrative Tools/Event Viewer.lnk"_s};
        for (const QString& name : shortcuts) {
            const QString path = dir.filePath(name);
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            file.open(QIODevice::WriteOnly);
        }
    }
    return dir.path();
}

}  // namespace corvanta::screens::fixtures
