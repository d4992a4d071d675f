#pragma once

#include <QStringList>

#include "platform/app_icon_lookup.h"

namespace corvanta::platform {

// Icons of desktop entries through the icon theme: the entry's Icon key (a theme name or a file),
// for any other path the program's own name as a theme name. A name the theme cannot draw (only an
// SVG, or none) is looked for in the pixmaps folders, also with the size suffix Debian's packages
// give such files ("mini.xterm_48x48.xpm"). Rendered at 64 pixels as PNG. Needs the GUI application.
class ThemeIconLookup : public AppIconLookup {
public:
    explicit ThemeIconLookup(QStringList pixmapFolders = defaultPixmapFolders());

    std::optional<QByteArray> iconPng(const QString& appPath) override;

    // Each of $XDG_DATA_DIRS (default /usr/local/share:/usr/share) with /pixmaps.
    static QStringList defaultPixmapFolders();

private:
    QStringList m_pixmapFolders;
};

}  // namespace corvanta::platform
