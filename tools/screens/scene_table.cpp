#include "scene_table.h"

#include "inspector_fixtures.h"

using namespace Qt::StringLiterals;

namespace corvanta::screens {

namespace {

constexpr QSize kWide(1280, 800);

// The inspector on one tile: "open" is "", "color" or "gif"; scroll runs from 0 (top) to 1 (bottom).
QVariantMap inspecting(const QString& tileId, double scroll = 0, const QString& open = {}) {
    return {{u"tileId"_s, tileId}, {u"scroll"_s, scroll}, {u"open"_s, open}};
}

// The phone's tile that asks before it runs.
QVariantMap confirming() {
    return {{u"tileId"_s, u"t_ninth"_s}};
}

}  // namespace

const QList<Scene>& allScenes() {
    using namespace fixtures;
    // clang-format off
    static const QList<Scene> scenes{
        // The computer.
        {u"onboarding-slide"_s, firstRun, u"slide"_s, {{u"index"_s, 2}}},
        {u"welcome-live-code"_s, firstPairing, u"shown"_s},
        {u"welcome-expired"_s, expiredCode, u"shown"_s},
        {u"designer"_s, designer, u"selectedTile"_s, {{u"tileId"_s, u"t_camera"_s}}, kWide},
        {u"designer-minimum"_s, designer, u"selectedTile"_s, {{u"tileId"_s, u"t_camera"_s}}},
        {u"designer-no-selection"_s, designer, u"shown"_s},
        {u"designer-tour"_s, firstDesigner, u"tour"_s, {{u"step"_s, 0}}, kWide},
        {u"tour-overlay"_s, firstDesigner, u"tour"_s, {{u"step"_s, 1}}},
        {u"catalog-apps"_s, designer, u"catalog"_s, {{u"tab"_s, 0}}, kWide},
        {u"catalog-controls"_s, designer, u"catalog"_s, {{u"tab"_s, 1}}, kWide},
        {u"catalog-obs"_s, designer, u"catalog"_s, {{u"tab"_s, 2}}, kWide},
        {u"page-menu"_s, designer, u"pageMenu"_s, {}, kWide},
        {u"device-menu"_s, designer, u"deviceMenu"_s, {}, kWide},
        {u"rename-dialog"_s, designer, u"renameDialog"_s, {}, kWide},
        {u"target-app-dialog"_s, designer, u"targetAppDialog"_s, {}, kWide},
        {u"about-dialog"_s, designer, u"aboutDialog"_s, {}, kWide},
        {u"help-dialog"_s, designer, u"helpDialog"_s, {}, kWide},
        {u"changelog-dialog"_s, designer, u"changelogDialog"_s, {}, kWide},
        {u"pairing-dialog"_s, twoPhones, u"pairingDialog"_s},
        {u"pairing-dialog-expired"_s, twoPhonesCodeExpired, u"pairingDialog"_s},
        {u"welcome-web-pairing"_s, firstPairing, u"webPairing"_s},
        {u"pairing-dialog-web"_s, twoPhones, u"webPairing"_s, {{u"dialog"_s, true}}},
        {u"devices-strip-two-phones"_s, twoPhones, u"devicePage"_s, {{u"index"_s, 1}}},
        {u"screen-share-idle"_s, shareIdle, u"shown"_s},
        {u"screen-share-sharing"_s, sharing, u"shown"_s},
        {u"screen-share-two-displays"_s, sharingTwoDisplays, u"shown"_s},
        {u"screen-share-failure"_s, shareIdle, u"shareFailure"_s},
        {u"inspector-openapp"_s, inspector, u"inspector"_s, inspecting(u"t_obs"_s)},
        {u"inspector-shell"_s, inspector, u"inspector"_s, inspecting(u"t_ninth"_s)},
        {u"inspector-shell-bottom"_s, inspector, u"inspector"_s, inspecting(u"t_ninth"_s, 1)},
        {u"inspector-macro"_s, inspectorOnDeveloper, u"inspector"_s, inspecting(u"t_macro"_s, 1)},
        {u"inspector-obs"_s, inspectorObs, u"inspector"_s, inspecting(u"t_record"_s, 1)},
        {u"inspector-action-list"_s, inspector, u"inspector"_s, inspecting(u"t_ninth"_s, 0, u"actions"_s)},
        {u"inspector-color-dialog"_s, inspector, u"inspector"_s, inspecting(u"t_web"_s, 0, u"color"_s)},
        {u"inspector-gif-picker"_s, inspectorWithGifService, u"inspector"_s, inspecting(u"t_web"_s, 0, u"gif"_s)},
        {u"inspector-gif-picker-no-key"_s, inspector, u"inspector"_s, inspecting(u"t_web"_s, 0, u"gif"_s)},
        {u"inspector-hotkey"_s, inspectorHotkey, u"inspector"_s, inspecting(u"t_record"_s, 1)},
        {u"inspector-smart-home"_s, inspectorSmartHome, u"inspector"_s, inspecting(u"t_record"_s, 1)},
        {u"inspector-hotkey-wide"_s, inspectorHotkey, u"inspector"_s, inspecting(u"t_record"_s, 1), kWide},
        {u"designer-many-pages"_s, designerManyPages, u"shown"_s},
        // The phone.
        {u"phone-onboarding"_s, phoneFirstRun, u"shown"_s},
        {u"phone-welcome"_s, phoneNotConnected, u"welcome"_s},
        {u"phone-code-entry"_s, phoneNotConnected, u"codeEntry"_s},
        {u"phone-address-dialog"_s, phoneNotConnected, u"addressDialog"_s},
        {u"phone-scanner-no-camera"_s, phoneNotConnected, u"scanner"_s},
        {u"phone-paste-link-dialog"_s, phoneNotConnected, u"pasteLinkDialog"_s},
        {u"phone-connected"_s, phoneJustPaired, u"view"_s, {{u"view"_s, u"connected"_s}}},
        {u"phone-home"_s, phoneConnected, u"view"_s, {{u"view"_s, u"home"_s}}},
        {u"phone-home-tour"_s, phoneFirstConnected, u"view"_s, {{u"view"_s, u"home"_s}}},
        {u"phone-reconnecting"_s, phoneReconnecting, u"view"_s, {{u"view"_s, u"home"_s}}},
        {u"phone-tiles-waiting"_s, phoneTilesWaiting, u"view"_s, {{u"view"_s, u"home"_s}}},
        {u"phone-welcome-reconnect"_s, phonePairedButDisconnected, u"welcome"_s},
        {u"phone-image-picker"_s, phoneNotConnected, u"imagePicker"_s},
        {u"phone-menu-sheet"_s, phoneConnected, u"menu"_s},
        {u"phone-changelog"_s, phoneConnected, u"menu"_s, {{u"then"_s, u"changelogRequested"_s}}},
        {u"phone-about-dialog"_s, phoneConnected, u"menu"_s, {{u"then"_s, u"aboutRequested"_s}}},
        {u"phone-help-dialog"_s, phoneConnected, u"menu"_s, {{u"then"_s, u"helpRequested"_s}}},
        {u"phone-edit-deck"_s, phoneConnected, u"view"_s, {{u"view"_s, u"editDeck"_s}}},
        {u"phone-edit-tile"_s, phoneConnected, u"editTile"_s, {{u"tileId"_s, u"t_ninth"_s}}},
        {u"phone-edit-tile-sounds"_s, phoneConnected, u"editTile"_s, {{u"tileId"_s, u"t_ninth"_s}, {u"open"_s, u"sounds"_s}}},
        {u"phone-pick-action"_s, phoneConnected, u"pickAction"_s},
        {u"phone-confirm-run"_s, phoneConnected, u"confirmRun"_s, confirming()},
        {u"phone-screen-viewer"_s, phoneConnected, u"view"_s, {{u"view"_s, u"screenShare"_s}}},
        {u"phone-keyboard-dialog"_s, phoneConnected, u"keyboardDialog"_s},
        {u"phone-trackpad"_s, phoneConnected, u"trackpad"_s},
        {u"phone-trackpad-scrolling"_s, phoneConnected, u"trackpad"_s, {{u"fingers"_s, 2}}},
        {u"phone-trackpad-three-fingers"_s, phoneConnected, u"trackpad"_s, {{u"fingers"_s, 3}}},
    };
    // clang-format on
    return scenes;
}

}  // namespace corvanta::screens
