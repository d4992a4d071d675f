// The executor's actions that launch something or write a file: applications, addresses, folders,
// the screenshot and the snippet.
#include <QFileInfo>

#include "action_executor.h"
#include "cmd_quoting.h"
#include "core/action_config.h"
#include "process_calls.h"
#include "windows_scripts.h"

using namespace Qt::StringLiterals;

namespace corvanta::exec {

QString ActionExecutor::shortUrl(const QString& url) {
    QString shown = url;
    if (shown.startsWith(u"http://"_s)) {
        shown.remove(0, 7);
    } else if (shown.startsWith(u"https://"_s)) {
        shown.remove(0, 8);
    }
    if (shown.endsWith(u'/')) shown.chop(1);
    return shown;
}

QString ActionExecutor::screenshotFileName(const QDateTime& localTime) {
    // The ISO 8601 local time without its fraction, with hyphens where colons would not do in a name.
    return u"Screenshot_"_s + localTime.toString(u"yyyy-MM-dd'T'HH-mm-ss"_s) + u".png"_s;
}

QCoro::Task<std::optional<platform::ProcessResult>> ActionExecutor::openWithStart(QString target) {
    const std::optional<QStringList> arguments = startArguments(target);
    if (!arguments) co_return std::nullopt;
    co_return co_await runProgram(m_runner, cmdProgram(), *arguments);
}

QCoro::Task<ActionReply> ActionExecutor::runOpenApp(QJsonObject config) {
    const QString path = configText(config, ActionType::openApp, u"appPath");
    const QString name = configText(config, ActionType::openApp, u"appName");
    const QString target = path.isEmpty() ? name : path;
    if (target.isEmpty()) co_return ActionReply::failed(u"No application specified"_s);
    const std::optional<platform::ProcessResult> result = co_await openWithStart(target);
    if (!result || result->exitCode != 0) co_return ActionReply::failed(u"Couldn\u2019t open "_s + name);
    co_return ActionReply::success(u"Launched "_s + name);
}

QCoro::Task<ActionReply> ActionExecutor::runOpenUrl(QJsonObject config, ActionType type) {
    const QString url = configText(config, type, u"url");
    if (url.isEmpty()) co_return ActionReply::failed(u"No URL specified"_s);
    const std::optional<platform::ProcessResult> result = co_await openWithStart(url);
    if (!result || result->exitCode != 0) co_return ActionReply::failed(u"Couldn\u2019t open URL"_s);
    co_return ActionReply::success(u"Opened "_s + shortUrl(url));
}

QCoro::Task<ActionReply> ActionExecutor::runOpenFolderWindows(QJsonObject config) {
    const QString path = configText(config, ActionType::openFolder, u"folderPath");
    if (path.isEmpty()) co_return ActionReply::failed(u"Folder path is empty"_s);
    if (!QFileInfo(path).isDir()) co_return ActionReply::failed(u"Directory does not exist"_s);
    // Built outside the co_await: GCC 12 cannot keep an initializer list's array across a suspension.
    const QStringList arguments = {path};
    // Explorer exits with 1 even when it opened the folder: only a failure to start it is an error
    // (runProgram raises it).
    co_await runProgram(m_runner, u"explorer.exe"_s, arguments);
    co_return ActionReply::success(u"Opened folder "_s + path);
}

QCoro::Task<ActionReply> ActionExecutor::runScreenshot() {
    const QString name = screenshotFileName(m_options.localTime());
    const platform::ProcessResult result = co_await runPowerShell(m_runner, scripts::screenshot(name));
    if (result.exitCode != 0) co_return ActionReply::failed(u"Screenshot failed"_s);
    co_return ActionReply::success(u"Screenshot saved to Desktop"_s);
}

QCoro::Task<ActionReply> ActionExecutor::runSnippet(QJsonObject config) {
    const QString text = configText(config, ActionType::snippet, u"text");
    co_await runPowerShell(m_runner, scripts::snippet(text));
    // Counted in UTF-16 code units, whatever the paste did.
    co_return ActionReply::success(u"Pasted "_s + QString::number(text.size()) + u" characters"_s);
}

}  // namespace corvanta::exec
