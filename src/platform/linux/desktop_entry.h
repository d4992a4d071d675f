#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

namespace corvanta::platform {

// An application's XDG desktop entry: the keys of its [Desktop Entry] group that launching and
// listing need, with the value escapes undone.
struct DesktopEntry {
    QString path;  // the file
    QString name;
    QString icon;  // a theme icon name or an absolute file
    QString exec;
    QString tryExec;
    bool application = false;  // Type=Application
    bool hidden = false;       // Hidden=true: the entry counts as removed
    bool noDisplay = false;    // NoDisplay=true: launchable, but not for menus
    bool terminal = false;     // Terminal=true: a text program that runs inside a terminal emulator
    QStringList categories;    // Categories=, in the file's order

    // Whether a menu of applications shows it.
    bool listed() const { return application && !hidden && !noDisplay && !name.isEmpty() && !exec.isEmpty(); }
    // A tool for looking after the system rather than an application of its own: the entry files
    // itself under the System or Settings main category (a terminal, a settings panel, a disk or
    // package tool), as Windows files such tools under "System Tools" and "Administrative Tools".
    bool systemTool() const {
        return categories.contains(QStringLiteral("System")) || categories.contains(QStringLiteral("Settings"));
    }
};

// The entry in the file; none when it cannot be read or has no [Desktop Entry] group.
std::optional<DesktopEntry> readDesktopEntry(const QString& path);

// The Exec value split into the program and its arguments by the entry rules (blanks separate,
// double quotes group, backslash escapes inside quotes), with the field codes for files and URLs
// dropped, %i, %c and %k filled in, and %% made a percent sign. None when the value is malformed
// (an open quote or a stray escape inside quotes) or holds nothing to run.
std::optional<QStringList> execArguments(const DesktopEntry& entry);

// The folders that hold application entries, the user's first: $XDG_DATA_HOME/applications, then
// each of $XDG_DATA_DIRS (default /usr/local/share:/usr/share) with /applications.
QStringList applicationFolders();

// The listed entries below the folders, sorted by lower-case name. An entry's id is its path below
// its folder; the first folder that has an id wins, also when its entry is hidden.
QList<DesktopEntry> scanApplications(const QStringList& folders);

}  // namespace corvanta::platform
