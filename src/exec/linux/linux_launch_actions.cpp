// The Linux desktop actions that launch something: applications by desktop entry, path or name, and
// addresses and folders through xdg-open.
#include <QFileInfo>

#include "core/action_config.h"
#include "exec/action_executor.h"
#include "linux_desktop_actions.h"

using namespace Qt::StringLiterals;

namespace corvanta::exec {

namespace {

// What a launch tile names, as a program with its arguments; the failure reply when it names nothing
// that can run here.
struct LaunchPlan {
    QStringList argv;
    bool guessed = false;  // a program named after the application, which may not exist
    std::optional<ActionReply> refusal;
};

LaunchPlan planFromEntry(const platform::DesktopEntry& entry, const QString& shownName) {
    const std::optional<QStringList> argv = platform::execArguments(entry);
    if (!argv)
        return {
            {},
            false,
            ActionReply::failed(u"Couldn\u2019t open "_s + shownName + u": its Exec line is malformed"_s)};
    return {*argv, false, std::nullopt};
}

}  // namespace

QCoro::Task<ActionReply> LinuxDesktopActions::openApp(QJsonObject config) {
    const QString path = configText(config, ActionType::openApp, u"appPath");
    const QString name = configText(config, ActionType::openApp, u"appName");
    if (path.isEmpty() && name.isEmpty()) co_return ActionReply::failed(u"No application specified"_s);
    const QString shown = name.isEmpty() ? QFileInfo(path).completeBaseName() : name;

    LaunchPlan plan;
    if (path.endsWith(u".desktop"_s)) {
        const std::optional<platform::DesktopEntry> entry = platform::readDesktopEntry(path);
        if (!entry)
            co_return ActionReply::failed(u"Couldn\u2019t open "_s + shown + u": "_s + path +
                                          u" cannot be read"_s);
        plan = planFromEntry(*entry, shown);
    } else if (!path.isEmpty() && QFileInfo(path).isAbsolute() && QFileInfo(path).isExecutable() &&
               QFileInfo(path).isFile()) {
        plan.argv = QStringList{path};
    } else {
        // A tile made elsewhere (a Windows shortcut, a bare name): the installed entry of that name,
        // else a program of that name.
        for (const platform::DesktopEntry& entry : m_options.applications()) {
            if (entry.name.compare(name, Qt::CaseInsensitive) == 0) {
                plan = planFromEntry(entry, shown);
                break;
            }
        }
        if (plan.argv.isEmpty() && !plan.refusal && !name.isEmpty() && !name.contains(u'/'))
            plan = {QStringList{name.toLower().simplified().replace(u' ', u'-')}, true, std::nullopt};
        if (plan.argv.isEmpty() && !plan.refusal)
            co_return ActionReply::failed(u"Couldn\u2019t open "_s + shown +
                                          u": no such application is installed"_s);
    }
    if (plan.refusal) co_return *plan.refusal;

    const QString program = m_options.findProgram(plan.argv.first());
    if (program.isEmpty() && plan.guessed)
        co_return ActionReply::failed(u"Couldn\u2019t open "_s + shown +
                                      u": no such application is installed"_s);
    if (program.isEmpty())
        co_return ActionReply::failed(u"Couldn\u2019t open "_s + shown + u": "_s + plan.argv.first() +
                                      u" is not installed"_s);
    const QStringList arguments = plan.argv.mid(1);
    if (const std::optional<QString> error = co_await m_options.launch(program, arguments))
        co_return ActionReply::failed(u"Couldn\u2019t open "_s + shown + u": "_s + *error);
    co_return ActionReply::success(u"Launched "_s + shown);
}

QCoro::Task<ActionReply> LinuxDesktopActions::openUrl(QJsonObject config, ActionType type) {
    const QString url = configText(config, type, u"url");
    if (url.isEmpty()) co_return ActionReply::failed(u"No URL specified"_s);
    // xdg-open would read a leading dash as an option of its own.
    if (url.startsWith(u'-')) co_return ActionReply::failed(u"Couldn\u2019t open URL"_s);
    const QString xdgOpen = m_options.findProgram(u"xdg-open"_s);
    if (xdgOpen.isEmpty()) co_return notAvailableOnLinux(u"opening addresses needs xdg-open (xdg-utils)"_s);
    const QStringList arguments = {url};
    if (co_await m_options.launch(xdgOpen, arguments))
        co_return ActionReply::failed(u"Couldn\u2019t open URL"_s);
    co_return ActionReply::success(u"Opened "_s + ActionExecutor::shortUrl(url));
}

QCoro::Task<ActionReply> LinuxDesktopActions::openFolder(QJsonObject config) {
    const QString path = configText(config, ActionType::openFolder, u"folderPath");
    if (path.isEmpty()) co_return ActionReply::failed(u"Folder path is empty"_s);
    if (!QFileInfo(path).isDir()) co_return ActionReply::failed(u"Directory does not exist"_s);
    const QString xdgOpen = m_options.findProgram(u"xdg-open"_s);
    if (xdgOpen.isEmpty()) co_return notAvailableOnLinux(u"opening folders needs xdg-open (xdg-utils)"_s);
    // An absolute path never starts with a dash, so xdg-open cannot take it for an option.
    const QStringList arguments = {QFileInfo(path).absoluteFilePath()};
    if (co_await m_options.launch(xdgOpen, arguments))
        co_return ActionReply::failed(u"Could not open folder"_s);
    co_return ActionReply::success(u"Opened folder "_s + path);
}

}  // namespace corvanta::exec
