#pragma once

#include "platform/auto_start.h"

namespace corvanta::platform {

// Start at login through an XDG autostart entry, <folder>/<appName>.desktop, that runs the executable.
// Characters of the application name that do not belong in a file name become '_'.
class XdgAutoStart : public AutoStart {
public:
    // Entries go to <GenericConfigLocation>/autostart.
    XdgAutoStart();
    explicit XdgAutoStart(const QString& autostartFolder);

    void configure(const QString& appName, const QString& executablePath,
                   const QString& packageName) override;
    std::optional<QString> enable() override;

    // Where enable() writes the entry; empty before configure().
    QString entryPath() const;
    // The entry's text for a program: Exec holds the path quoted and escaped as desktop entries require.
    static QByteArray desktopEntry(const QString& appName, const QString& executablePath);

private:
    QString m_folder;
    QString m_appName;
    QString m_executablePath;
};

}  // namespace corvanta::platform
