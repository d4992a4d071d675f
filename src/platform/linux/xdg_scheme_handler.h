#pragma once

#include <QStringList>

#include "platform/scheme_handler.h"

namespace corvanta::platform {

// Makes the phone role the opener of "corvanta:" links for this user: a hidden desktop entry
// <applications>/corvanta-phone-links.desktop with MimeType=x-scheme-handler/corvanta, and the default
// in the user's mimeapps.list — at start-up only when no mimeapps.list the desktop reads names one,
// so a choice the user made anywhere stays. Its own name keeps it from hiding the launcher an
// installed package puts in the menus.
class XdgSchemeHandler : public SchemeHandler {
public:
    static constexpr const char16_t* kEntryName = u"corvanta-phone-links.desktop";
    static constexpr const char16_t* kMimeType = u"x-scheme-handler/corvanta";

    // $XDG_DATA_HOME/applications, $XDG_CONFIG_HOME/mimeapps.list and every mimeapps.list the
    // desktop reads.
    XdgSchemeHandler();
    // `userMimeAppsList` is where a new default goes; `mimeAppsLookup` lists the files that may hold
    // one, in the order they count (the user's files among them).
    XdgSchemeHandler(const QString& applicationsFolder, const QString& userMimeAppsList,
                     const QStringList& mimeAppsLookup);

    std::optional<QString> registerHandler(const QString& executablePath) override;
    std::optional<QString> makeDefault(const QString& executablePath) override;

    QString entryPath() const;
    // The entry's text: Exec holds the quoted path followed by %u, the link.
    static QByteArray desktopEntry(const QString& executablePath);

private:
    std::optional<QString> writeEntry(const QString& executablePath);
    // The first file of the lookup that names a default for the scheme.
    std::optional<QString> fileWithChoice() const;
    std::optional<QString> setDefaultIn(const QString& mimeAppsList);

    QString m_applications;
    QString m_userMimeAppsList;
    QStringList m_lookup;
};

}  // namespace corvanta::platform
