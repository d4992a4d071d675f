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

}  // namespace

std::variant<QString, ActionReply> hotkeyScript(const QJsonObject& config) {
    const QString key = configText(config, ActionType::hotkey, u"hotkeyKey").toLower().trimmed();
    if (key.isEmpty()) return ActionReply::failed(u"No key specified"_s);

    std::optional<int> code = namedKeyCode(key);
    // Letters and digits upper-cased are their own virtual-key codes.
    if (!code && key.size() == 1) code = key.toUpper().at(0).unicode();
    if (!code) return ActionReply::failed(u"Unsupported key: "_s + key);

    QStringList presses;
    QStringList releases;
    for (const Modifier& modifier : kModifiers) {
        if (!configFlag(config, modifier.key)) continue;
        presses << keyEvent(modifier.code, false);
        releases.prepend(keyEvent(modifier.code, true));
    }
    const QString number = QString::number(*code);
    const QString body = presses.join(u' ') + u' ' + keyEvent(number, false) + u' ' + keyEvent(number, true) +
                         u' ' + releases.join(u' ');
    return scripts::keyboardMethod(u"Press"_s, body);
}

QCoro::Task<ActionReply> runHotkeyWindows(platform::ProcessRunner& runner, QJsonObject config) {
    const std::variant<QString, ActionReply> script = hotkeyScript(config);
    if (const auto* refusal = std::get_if<ActionReply>(&script)) co_return *refusal;
    co_await runPowerShell(runner, std::get<QString>(script));
    co_return ActionReply::success(u"Triggered hotkey"_s);
}

}  // namespace corvanta::exec
