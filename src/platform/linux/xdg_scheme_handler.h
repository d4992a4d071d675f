#pragma once

#include "platform/scheme_handler.h"

namespace corvanta::platform {

// Makes the phone role the opener of "corvanta:" links for this user: a hidden desktop entry
// <applications>/corvanta-phone-links.desktop with MimeType=x-scheme-handler/corvanta, and, unless
// the user already chose an opener for that scheme, the default in <mimeapps.list>. Its own name
// keeps it from hiding the launcher an installed package puts in the menus.
class XdgSchemeHandler : public SchemeHandler {
public:
    static constexpr const char16_t* kEntryName = u"corvanta-phone-links.desktop";
    static constexpr const char16_t* kMimeType = u"x-scheme-handler/corvanta";

    // $XDG_DATA_HOME/applications and $XDG_CONFIG_HOME/mimeapps.list.
    XdgSchemeHandler();
    XdgSchemeHandler(const QString& applicationsFolder, const QString& mimeAppsList);

    std::optional<QString> registerHandler(const QString& executablePath) override;

    QString entryPath() const;
    // The entry's text: Exec holds the quoted path followed by %u, the link.
    static QByteArray desktopEntry(const QString& executablePath);
    // mimeapps.list text with the scheme's default added under [Default Applications], or
    // unchanged when it already names one.
    static QString withDefaultOpener(const QString& mimeApps);

private:
    QString m_applications;
    QString m_mimeAppsList;
};

}  // namespace corvanta::platform
