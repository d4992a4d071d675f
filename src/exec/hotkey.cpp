#include "hotkey.h"

#include <array>
#include <optional>

#include "core/action_config.h"
#include "process_calls.h"
#include "windows_scripts.h"

using namespace Qt::StringLiterals;

namespace corvanta::exec {

namespace {

struct Modifier {
    QStringView key;
    QStringView code;
};

// Pressed in this order and released in the reverse one.
constexpr std::array<Modifier, 4> kModifiers = {{
    {u"hotkeyCtrl", u"0x11"},
    {u"hotkeyShift", u"0x10"},
    {u"hotkeyOpt", u"0x12"},
    {u"hotkeyCmd", u"0x5B"},
}};

std::optional<int> namedKeyCode(QStringView name) {
    struct NamedKey {
        QStringView name;
        int code;
    };
    static constexpr std::array<NamedKey, 12> kNamed = {{
        {u"space", 32},
        {u"return", 13},
        {u"enter", 13},
        {u"tab", 9},
        {u"escape", 27},
        {u"esc", 27},
        {u"up", 38},
        {u"down", 40},
        {u"left", 37},
        {u"right", 39},
        {u"backspace", 8},
        {u"delete", 46},
    }};
    for (const NamedKey& key : kNamed) {
        if (key.name == name) return key.code;
    }
    return std::nullopt;
}

QString keyEvent(QStringView code, bool release) {
    return u"keybd_event("_s + code + (release ? u", 0, 2, 0);"_s : u", 0, 0, 0);"_s);
}

QString hotkeyKey(const QJsonObject& config) {
    return configText(config, ActionType::hotkey, u"hotkeyKey").toLower().trimmed();
}

// Modifiers the keyboard layout needs for a character (VkKeyScanW's high byte: 1 Shift, 2 Ctrl,
// 4 Alt), pressed after the tile's own and released before them.
constexpr std::array<std::pair<int, QStringView>, 3> kLayoutModifiers = {
    {{1, u"0x10"}, {2, u"0x11"}, {4, u"0x12"}}};

QString layoutEvent(int bit, QStringView code, bool release) {
    return u"if ((layout & "_s + QString::number(bit) + u") != 0) "_s + keyEvent(code, release);
}

}  // namespace

std::variant<QString, ActionReply> hotkeyScript(const QJsonObject& config) {
    const QString key = hotkeyKey(config);
    if (key.isEmpty()) return ActionReply::failed(u"No key specified"_s);

    QString keyLines;
    QStringList layoutPresses;
    QStringList layoutReleases;
    if (const std::optional<int> code = namedKeyCode(key)) {
        keyLines = u"byte key = "_s + QString::number(*code) + u';';
    } else if (key.size() == 1 && !key.at(0).isSurrogate()) {
        // A character is not its own virtual-key code ("." is Delete's code): the keyboard layout
        // says which key types it. The character travels as a number, never as script text.
        keyLines =
            u"short scan = VkKeyScanW((char)"_s + QString::number(key.at(0).unicode()) +
            u"); if (scan == -1) return false; byte key = (byte)(scan & 0xFF); int layout = scan >> 8;"_s;
        for (const auto& [bit, code] : kLayoutModifiers) {
            layoutPresses << layoutEvent(bit, code, false);
            layoutReleases.prepend(layoutEvent(bit, code, true));
        }
    } else {
        return ActionReply::failed(u"Unsupported key: "_s + key);
    }

    QStringList statements{keyLines};
    QStringList releases;
    for (const Modifier& modifier : kModifiers) {
        if (!configFlag(config, modifier.key)) continue;
        statements << keyEvent(modifier.code, false);
        releases.prepend(keyEvent(modifier.code, true));
    }
    statements << layoutPresses << keyEvent(u"key", false) << keyEvent(u"key", true) << layoutReleases
               << releases;
    return scripts::keyboardMethod(u"Press"_s, statements.join(u' '));
}

QCoro::Task<ActionReply> runHotkeyWindows(platform::ProcessRunner& runner, QJsonObject config) {
    const std::variant<QString, ActionReply> script = hotkeyScript(config);
    if (const auto* refusal = std::get_if<ActionReply>(&script)) co_return *refusal;
    const platform::ProcessResult result = co_await runPowerShell(runner, std::get<QString>(script));
    if (result.exitCode == scripts::kNoKeyMappingExit)
        co_return ActionReply::failed(u"Unsupported key: "_s + hotkeyKey(config));
    if (!result.succeeded()) co_return ActionReply::failed(u"Hotkey failed: "_s + failureText(result));
    co_return ActionReply::success(u"Triggered hotkey"_s);
}

}  // namespace corvanta::exec
