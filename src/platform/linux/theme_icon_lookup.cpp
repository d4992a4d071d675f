#include "theme_icon_lookup.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>

#include "desktop_entry.h"

using namespace Qt::StringLiterals;

namespace corvanta::platform {

std::optional<QByteArray> ThemeIconLookup::iconPng(const QString& appPath) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return std::nullopt;
    QString iconName;
    if (appPath.endsWith(u".desktop"_s)) {
        const std::optional<DesktopEntry> entry = readDesktopEntry(appPath);
        if (!entry) return std::nullopt;
        iconName = entry->icon;
    } else {
        iconName = QFileInfo(appPath).fileName();
    }
    if (iconName.isEmpty()) return std::nullopt;
    const QIcon icon = QFileInfo(iconName).isAbsolute() ? QIcon(iconName) : QIcon::fromTheme(iconName);
    if (icon.isNull()) return std::nullopt;
    const QPixmap pixmap = icon.pixmap(64, 64);
    if (pixmap.isNull()) return std::nullopt;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!pixmap.save(&buffer, "PNG")) return std::nullopt;
    return png;
}

}  // namespace corvanta::platform
