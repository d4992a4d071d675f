#include "meeting_apps.h"

#include <optional>

#include "core/action_config.h"
#include "process_calls.h"

using namespace Qt::StringLiterals;

namespace corvanta::exec {

namespace {

// Text inside a double-quoted PowerShell string: the backtick is PowerShell's escape character, so
// Shift+` ("+`") would otherwise escape the closing quote and break the script.
QString inDoubleQuotes(const QString& text) {
    QString escaped;
    for (const QChar c : text) {
        if (c == u'`' || c == u'"' || c == u'$') escaped += u'`';
        escaped += c;
    }
    return escaped;
}

std::optional<QString> discordKeys(const QString& command) {
    if (command == u"muteMic"_s) return u"^+m"_s;
    if (command == u"deafen"_s) return u"^+d"_s;
    if (command == u"toggleOverlay"_s) return u"+`"_s;
    return std::nullopt;
}

std::optional<QString> zoomKeys(const QString& command) {
    if (command == u"muteMic"_s) return u"%a"_s;
    if (command == u"toggleVideo"_s) return u"%v"_s;
    if (command == u"shareScreen"_s) return u"%s"_s;
    if (command == u"leaveMeeting"_s) return u"%q"_s;
    return std::nullopt;
}

QCoro::Task<ActionReply> sendToWindow(platform::ProcessRunner& runner, QString app,
                                      std::optional<QString> keys) {
    if (!keys) co_return ActionReply::failed(u"Unknown "_s + app + u" command"_s);
    const QString script = windowKeysScript(app, *keys, app + u" window not found"_s);
    const platform::ProcessResult result = co_await runPowerShell(runner, script);
    const QString output = outputText(result.standardOutput).trimmed();
    if (output == u"success"_s) co_return ActionReply::success(app + u": executed action"_s);
    if (!output.isEmpty()) co_return ActionReply::failed(output);
    co_return ActionReply::failed(u"Failed to control "_s + app);
}

}  // namespace

QString windowKeysScript(const QString& windowTitle, const QString& keys, const QString& notFound) {
    return u"$ws = New-Object -ComObject Wscript.Shell; if ($ws.AppActivate(\""_s +
           inDoubleQuotes(windowTitle) + u"\")) { Start-Sleep -Milliseconds 100; $ws.SendKeys(\""_s +
           inDoubleQuotes(keys) + u"\"); \"success\" } else { \""_s + inDoubleQuotes(notFound) + u"\" }"_s;
}

QCoro::Task<ActionReply> runDiscordWindows(platform::ProcessRunner& runner, QJsonObject config) {
    co_return co_await sendToWindow(runner, u"Discord"_s,
                                    discordKeys(configText(config, ActionType::discord, u"discordCommand")));
}

QCoro::Task<ActionReply> runZoomWindows(platform::ProcessRunner& runner, QJsonObject config) {
    co_return co_await sendToWindow(runner, u"Zoom"_s,
                                    zoomKeys(configText(config, ActionType::zoom, u"zoomCommand")));
}

}  // namespace corvanta::exec
