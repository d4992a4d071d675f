#include "action_config.h"

#include <array>

#include <QJsonDocument>

#include "json_fields.h"

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

using Form = ConfigKey::Form;
using T = ActionType;

struct TypeRow {
    ActionType type;
    const char16_t* category;  // nullptr: never guarded
    QList<ConfigKey> keys;
};

ConfigKey text(QString name, QJsonValue defaultValue = QJsonValue::Null, QStringList choices = {}) {
    return ConfigKey{.name = std::move(name),
                     .form = Form::text,
                     .defaultValue = std::move(defaultValue),
                     .choices = std::move(choices)};
}

ConfigKey choice(QString name, QStringList choices) {
    // The first offered value is the default for every key with a fixed vocabulary.
    const QString first = choices.first();
    return text(std::move(name), first, std::move(choices));
}

ConfigKey integer(QString name, QJsonValue defaultValue = QJsonValue::Null) {
    return ConfigKey{.name = std::move(name), .form = Form::integer, .defaultValue = std::move(defaultValue)};
}

ConfigKey flag(QString name) {
    return ConfigKey{.name = std::move(name), .form = Form::boolean, .defaultValue = false};
}

std::array<TypeRow, kActionTypeCount> buildTable() {
    const QList<TypeRow> rows = {
        {T::openApp, u"openApp", {text(u"appPath"_s), text(u"appName"_s)}},
        {T::openUrl, u"openUrl", {text(u"url"_s)}},
        {T::shortcut, u"shortcut", {text(u"shortcutName"_s)}},
        {T::shell, u"shell", {text(u"command"_s)}},
        {T::snippet, u"snippet", {text(u"text"_s)}},
        {T::media, u"media", {choice(u"mediaCommand"_s, {u"playpause"_s, u"next"_s, u"previous"_s})}},
        {T::volumeUp, u"media", {}},
        {T::volumeDown, u"media", {}},
        {T::muteMic, u"microphone", {}},
        {T::muteSystem, u"media", {}},
        {T::toggleCamera, u"camera", {}},
        {T::brightnessUp, nullptr, {}},
        {T::brightnessDown, nullptr, {}},
        {T::kbBrightnessUp, nullptr, {}},
        {T::kbBrightnessDown, nullptr, {}},
        {T::dictation, nullptr, {}},
        {T::screenshot, nullptr, {}},
        {T::timer, nullptr, {integer(u"minutes"_s)}},
        {T::meeting, u"meeting", {text(u"url"_s)}},
        {T::switchPage, nullptr, {text(u"targetDeckId"_s)}},
        {T::delay, nullptr, {integer(u"ms"_s, 1000)}},
        {T::macro,
         nullptr,
         {ConfigKey{.name = u"actions"_s, .form = Form::list, .defaultValue = QJsonArray()}}},
        {T::statCpu, nullptr, {}},
        {T::statBattery, nullptr, {}},
        {T::webhook,
         nullptr,
         {choice(u"method"_s, {u"POST"_s, u"GET"_s, u"PUT"_s, u"PATCH"_s, u"DELETE"_s}), text(u"url"_s),
          // A JSON object of header names to values, kept as text so the editors show it verbatim.
          text(u"headers"_s, u"{}"_s), text(u"body"_s)}},
        {T::hotkey,
         nullptr,
         {text(u"hotkeyKey"_s), flag(u"hotkeyCtrl"_s), flag(u"hotkeyShift"_s), flag(u"hotkeyOpt"_s),
          flag(u"hotkeyCmd"_s)}},
        {T::systemAction,
         u"system",
         {choice(u"systemCommand"_s,
                 {u"sleep"_s, u"lock"_s, u"emptyTrash"_s, u"screensaver"_s, u"toggleDarkMode"_s, u"logout"_s,
                  u"restart"_s, u"shutdown"_s, u"missionControl"_s, u"showDesktop"_s})}},
        {T::obs,
         nullptr,
         {choice(u"obsCommand"_s,
                 {u"toggleRecord"_s, u"toggleRecordPause"_s, u"toggleStream"_s, u"toggleVirtualCam"_s,
                  u"switchScene"_s, u"toggleMuteAudio"_s, u"startReplayBuffer"_s, u"saveReplayBuffer"_s}),
          text(u"obsScene"_s), text(u"obsSource"_s)}},
        {T::spotify,
         nullptr,
         {choice(u"spotifyCommand"_s,
                 {u"playpause"_s, u"next"_s, u"previous"_s, u"volumeUp"_s, u"volumeDown"_s, u"playUri"_s}),
          text(u"spotifyUri"_s)}},
        {T::zoom,
         nullptr,
         {choice(u"zoomCommand"_s, {u"muteMic"_s, u"toggleVideo"_s, u"shareScreen"_s, u"leaveMeeting"_s})}},
        {T::discord, nullptr, {choice(u"discordCommand"_s, {u"muteMic"_s, u"deafen"_s, u"toggleOverlay"_s})}},
        {T::smartHome,
         nullptr,
         {choice(u"smartHomeProvider"_s, {u"homeAssistant"_s, u"ifttt"_s, u"webhook"_s}),
          text(u"smartHomeUrl"_s),
          // Also the request body for the generic webhook provider.
          text(u"smartHomeToken"_s), text(u"smartHomeEntity"_s),
          choice(u"smartHomeCommand"_s, {u"toggle"_s, u"turn_on"_s, u"turn_off"_s})}},
        {T::openFolder, nullptr, {text(u"folderPath"_s)}},
        {T::toggleRecording, nullptr, {}},
    };
    // Placed by type rather than trusted by position, so a misplaced row cannot shift its neighbours.
    std::array<TypeRow, kActionTypeCount> table{};
    for (const TypeRow& row : rows) table[static_cast<size_t>(row.type)] = row;
    return table;
}

const std::array<TypeRow, kActionTypeCount>& typeTable() {
    static const std::array<TypeRow, kActionTypeCount> table = buildTable();
    return table;
}

const TypeRow& row(ActionType type) {
    return typeTable()[static_cast<size_t>(type)];
}

const ConfigKey& customImageKey() {
    static const ConfigKey key = text(kCustomImageKey.toString());
    return key;
}

QJsonValue defaultFor(ActionType type, QStringView key) {
    const ConfigKey* entry = findConfigKey(type, key);
    return entry ? entry->defaultValue : QJsonValue(QJsonValue::Null);
}

bool absent(const QJsonValue& value) {
    return value.isUndefined() || value.isNull();
}

}  // namespace

const QStringList& permissionCategories() {
    static const QStringList categories = {u"openApp"_s, u"openUrl"_s, u"shortcut"_s,    u"shell"_s,
                                           u"snippet"_s, u"media"_s,   u"microphone"_s,  u"camera"_s,
                                           u"meeting"_s, u"system"_s,  u"localService"_s};
    return categories;
}

std::optional<QString> permissionCategory(ActionType type) {
    const char16_t* category = row(type).category;
    if (!category) return std::nullopt;
    return QString::fromUtf16(category);
}

const QList<ConfigKey>& configKeys(ActionType type) {
    return row(type).keys;
}

const ConfigKey* findConfigKey(ActionType type, QStringView key) {
    for (const ConfigKey& entry : row(type).keys) {
        if (entry.name == key) return &entry;
    }
    if (key == kCustomImageKey) return &customImageKey();
    return nullptr;
}

QString textForm(const QJsonValue& value) {
    switch (value.type()) {
        case QJsonValue::String:
            return value.toString();
        case QJsonValue::Bool:
            return value.toBool() ? u"true"_s : u"false"_s;
        case QJsonValue::Double: {
            if (const auto whole = json::asInteger(value)) return QString::number(*whole);
            const double number = value.toDouble();
            if (number == 0) return u"0"_s;  // also -0
            // Shortest digits that read back as the same double, never in exponent form.
            return QString::number(number, 'f', QLocale::FloatingPointShortest);
        }
        case QJsonValue::Array:
            return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
        case QJsonValue::Object:
            return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
        case QJsonValue::Null:
        case QJsonValue::Undefined:
            break;
    }
    return {};
}

QString configText(const QJsonObject& config, ActionType type, QStringView key) {
    const QJsonValue stored = config.value(key);
    return textForm(absent(stored) ? defaultFor(type, key) : stored);
}

bool configFlag(const QJsonObject& config, QStringView key) {
    const QJsonValue stored = config.value(key);
    return stored.isBool() && stored.toBool();
}

qint64 configWholeNumber(const QJsonObject& config, ActionType type, QStringView key) {
    const QJsonValue fallback = defaultFor(type, key);
    const qint64 defaultNumber = json::asInteger(fallback).value_or(0);
    const QJsonValue stored = config.value(key);
    if (absent(stored)) return defaultNumber;
    // Texts count too: a hand-edited tile may hold "250" where the editors would store 250.
    bool ok = false;
    const qint64 number = textForm(stored).toLongLong(&ok, 10);
    return ok ? number : defaultNumber;
}

QJsonArray configList(const QJsonObject& config, ActionType type, QStringView key) {
    const QJsonValue stored = config.value(key);
    if (stored.isArray()) return stored.toArray();
    return defaultFor(type, key).toArray();
}

}  // namespace corvanta
