#include "theme_icon_lookup.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QRegularExpression>

#include "desktop_entry.h"

using namespace Qt::StringLiterals;

namespace corvanta::platform {

namespace {

// The largest picture in the folders named `name` with a picture extension, or `name_<w>x<h>` so.
QPixmap pixmapFile(const QStringList& folders, const QString& name) {
    static const QRegularExpression sized(u"_(\\d+)x\\d+$"_s);
    for (const QString& folder : folders) {
        QString best;
        int bestSize = -1;
        const QDir dir(folder);
        const QStringList files =
            dir.entryList({name + u".*"_s, name + u"_*"_s}, QDir::Files | QDir::Readable);
        for (const QString& file : files) {
            const QFileInfo info(file);
            const QString suffix = info.suffix().toLower();
            if (suffix != u"png"_s && suffix != u"xpm"_s) continue;
            const QString base = info.completeBaseName();
            int size = 0;
            if (base != name) {
                const QRegularExpressionMatch match = sized.match(base);
                if (!match.hasMatch() || base.left(match.capturedStart()) != name) continue;
                size = match.captured(1).toInt();
            } else {
                size = 1 << 20;  // the unsized file is the one the name means
            }
            if (size > bestSize) {
                bestSize = size;
                best = dir.filePath(file);
            }
        }
        if (!best.isEmpty()) {
            QPixmap pixmap(best);
            if (!pixmap.isNull()) return pixmap;
        }
    }
    return {};
}

}  // namespace

ThemeIconLookup::ThemeIconLookup(QStringList pixmapFolders) : m_pixmapFolders(std::move(pixmapFolders)) {}

QStringList ThemeIconLookup::defaultPixmapFolders() {
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty()) dataDirs = u"/usr/local/share:/usr/share"_s;
    QStringList folders;
    for (const QString& dir : dataDirs.split(u':', Qt::SkipEmptyParts)) folders.append(dir + u"/pixmaps"_s);
    return folders;
}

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
    const bool isFile = QFileInfo(iconName).isAbsolute();
    const QIcon icon = isFile ? QIcon(iconName) : QIcon::fromTheme(iconName);
    QPixmap pixmap = icon.isNull() ? QPixmap() : icon.pixmap(64, 64);
    if (pixmap.isNull() && !isFile) pixmap = pixmapFile(m_pixmapFolders, iconName);
    if (pixmap.isNull()) return std::nullopt;
    if (pixmap.width() != 64 && pixmap.height() != 64)
        pixmap = pixmap.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!pixmap.save(&buffer, "PNG")) return std::nullopt;
    return png;
}

}  // namespace corvanta::platform
