#pragma once

#include "platform/app_icon_lookup.h"

namespace corvanta::platform {

// Icons of desktop entries through the icon theme: the entry's Icon key (a theme name or a file),
// for any other path the program's own name as a theme name. Rendered at 64 pixels as PNG. Needs
// the GUI application to exist.
class ThemeIconLookup : public AppIconLookup {
public:
    std::optional<QByteArray> iconPng(const QString& appPath) override;
};

}  // namespace corvanta::platform
