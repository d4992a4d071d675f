// The Linux desktop actions that launch something: applications by desktop entry, path or name, and
// addresses and folders through xdg-open.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/action_config.h"
#include "exec/action_executor.h"
#include "linux_desktop_actions.h"
#include "platform/linux/mime_apps_list.h"
#include "terminal_emulator.h"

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

// A text program (Terminal=true) runs inside the user's terminal emulator, or it would show nothing.
LaunchPlan inTerminal(const QStringList& argv, const QString& shownName, const FindProgram& findProgram) {
    // A missing program would only flash a terminal that closes at once.
    if (!argv.isEmpty() && findProgram(argv.first()).isEmpty())
        return {{},
                false,
                ActionReply::failed(u"Couldn\u2019t open "_s + shownName + u": "_s + argv.first() +
                                    u" is not installed"_s)};
    if (const std::optional<QStringList> command = terminalCommand(argv, findProgram))
        return {*command, false, std::nullopt};
    if (argv.isEmpty()) return {{}, false, notAvailableOnLinux(u"no terminal emulator is installed"_s)};
    return {{},
            false,
            notAvailableOnLinux(shownName + u" runs in a terminal, and no terminal emulator is installed"_s)};
}

LaunchPlan planFromEntry(const platform::DesktopEntry& entry, const QString& shownName,
                         const FindProgram& findProgram) {
    const std::optional<QStringList> argv = platform::execArguments(entry);
    if (!argv)
        return {
            {},
            false,
            ActionReply::failed(u"Couldn\u2019t open "_s + shownName + u": its Exec line is malformed"_s)};
    if (entry.terminal) return inTerminal(*argv, shownName, findProgram);
    return {*argv, false, std::nullopt};
}

// The desktop entry id the user chose for web addresses, from the mimeapps.list files.
QString defaultBrowserId() {
    for (const QString& path : platform::mimeapps::lookupOrder()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (const QString& type : {u"x-scheme-handler/https"_s, u"x-scheme-handler/http"_s}) {
            if (const std::optional<QString> id = platform::mimeapps::defaultApplication(text, type))
                return id->section(u';', 0, 0).trimmed();
        }
    }
    return {};
}

// Tiles made for any computer name the roles "Terminal" and "Web Browser"; here they are the user's
// terminal emulator and default browser when no installed application carries that name.
std::optional<LaunchPlan> rolePlan(const QString& name, const QList<platform::DesktopEntry>& entries,
                                   const FindProgram& findProgram) {
    if (name.compare(u"Terminal"_s, Qt::CaseInsensitive) == 0) return inTerminal({}, name, findProgram);
    if (name.compare(u"Web Browser"_s, Qt::CaseInsensitive) != 0) return std::nullopt;
    if (const QString id = defaultBrowserId(); !id.isEmpty()) {
        for (const platform::DesktopEntry& entry : entries) {
            if (QFileInfo(entry.path).fileName() == id) return planFromEntry(entry, name, findProgram);
        }
    }
    if (!findProgram(u"x-www-browser"_s).isEmpty())
        return LaunchPlan{{u"x-www-browser"_s}, false, std::nullopt};
    return LaunchPlan{{}, false, notAvailableOnLinux(u"no default web browser is set"_s)};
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
        plan = planFromEntry(*entry, shown, m_options.findProgram);
    } else if (!path.isEmpty() && QFileInfo(path).isAbsolute() && QFileInfo(path).isExecutable() &&
               QFileInfo(path).isFile()) {
        plan.argv = QStringList{path};
    } else {
        // A tile made elsewhere (a Windows shortcut, a bare name): the installed entry of that name,
        // else a program of that name.
        const QList<platform::DesktopEntry> entries = m_options.applications();
        for (const platform::DesktopEntry& entry : entries) {
            if (entry.name.compare(name, Qt::CaseInsensitive) == 0) {
                plan = planFromEntry(entry, shown, m_options.findProgram);
                break;
            }
        }
        if (plan.argv.isEmpty() && !plan.refusal) {
            if (std::optional<LaunchPlan> role = rolePlan(name, entries, m_options.findProgram))
                plan = std::move(*role);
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
    const QString written = configText(config, ActionType::openFolder, u"folderPath");
    if (written.isEmpty()) co_return ActionReply::failed(u"Folder path is empty"_s);
    // "~" is the home folder as in a shell; no shell sees the path, so it is expanded here.
    const QString path = written == u"~"_s             ? QDir::homePath()
                         : written.startsWith(u"~/"_s) ? QDir::homePath() + written.mid(1)
                                                       : written;
    if (!QFileInfo(path).isDir()) co_return ActionReply::failed(u"Directory does not exist"_s);
    const QString xdgOpen = m_options.findProgram(u"xdg-open"_s);
    if (xdgOpen.isEmpty()) co_return notAvailableOnLinux(u"opening folders needs xdg-open (xdg-utils)"_s);
    // An absolute path never starts with a dash, so xdg-open cannot take it for an option.
    const QStringList arguments = {QFileInfo(path).absoluteFilePath()};
    if (co_await m_options.launch(xdgOpen, arguments))
        co_return ActionReply::failed(u"Could not open folder"_s);
    co_return ActionReply::success(u"Opened folder "_s + written);
}

}  // namespace corvanta::exec
