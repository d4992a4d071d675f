#pragma once

#include <QString>
#include <QStringView>

#include <array>

namespace corvanta {

// What a tile does. The order is fixed: it is the index order stored nowhere but relied on by the
// executor's dispatch and the editors' type switches. Tiles store the value by its name.
enum class ActionType {
    openApp,
    openUrl,
    shortcut,
    shell,
    snippet,
    media,
    volumeUp,
    volumeDown,
    muteMic,
    muteSystem,
    toggleCamera,
    brightnessUp,
    brightnessDown,
    kbBrightnessUp,
    kbBrightnessDown,
    dictation,
    screenshot,
    timer,
    meeting,
    switchPage,
    delay,
    macro,
    statCpu,
    statBattery,
    webhook,
    hotkey,
    systemAction,
    obs,
    spotify,
    zoom,
    discord,
    smartHome,
    openFolder,
    toggleRecording,
};

inline constexpr int kActionTypeCount = 34;

// Every value, in index order.
const std::array<ActionType, kActionTypeCount>& allActionTypes();

// The stored name of a value ("openApp", "toggleRecording", ...).
QString actionTypeName(ActionType type);

// The value whose name equals the text exactly; any other text reads as openApp.
ActionType actionTypeFromString(QStringView text);

// The state of one permission category.
enum class PermStatus { ask, allowed, denied };

QString permStatusName(PermStatus status);

// The value whose name equals the text exactly; any other text (even "Allowed") reads as ask.
PermStatus permFromString(QStringView text);

}  // namespace corvanta
