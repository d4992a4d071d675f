// The executor's actions that launch something or write a file: applications, addresses, folders,
// the screenshot and the snippet.
#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QtConcurrent/QtConcurrentRun>

#include "action_executor.h"
#include "cmd_quoting.h"
#include "core/action_config.h"
#include "powershell.h"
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
    // On an unreachable network share the check waits for the network's time-out: it runs on a pool
    // thread, so the window and the server go on meanwhile.
    QFuture<bool> isFolder = QtConcurrent::run([path] { return QFileInfo(path).isDir(); });
    if (!co_await isFolder) co_return ActionReply::failed(u"Directory does not exist"_s);
    // Explorer reads its command line itself and splits an unquoted one at commas: the path goes in
    // quotes, with Windows' own separators, and reaches it as written (see ProcessRunner).
    const QStringList arguments = {u'"' + QString(path).replace(u'/', u'\\') + u'"'};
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
    if (text.isEmpty()) co_return ActionReply::failed(u"No text to paste"_s);
    // A command line holds at most 32,767 characters, so the text goes through a file of this user's
    // own (the per-user temporary folder; owner-only elsewhere), removed once the script has ended.
    QTemporaryFile textFile(QDir::tempPath() + u"/corvanta-snippet-XXXXXX"_s);
    const QByteArray contents = powershell::unicodeFileContents(text);
    if (!textFile.open() || textFile.write(contents) != contents.size() || !textFile.flush())
        co_return ActionReply::failed(u"Couldn\u2019t paste: "_s + textFile.errorString());
    // Closed, so that PowerShell may open it on Windows; the file stays until textFile goes.
    textFile.close();
    const QString script = scripts::snippet(QDir::toNativeSeparators(textFile.fileName()));
    const platform::ProcessResult result = co_await runPowerShell(m_runner, script);
    if (!result.succeeded()) co_return ActionReply::failed(u"Couldn\u2019t paste: "_s + failureText(result));
    // Counted in UTF-16 code units.
    co_return ActionReply::success(u"Pasted "_s + QString::number(text.size()) + u" characters"_s);
}

}  // namespace corvanta::exec
