#include "app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace corvanta {

QString dataFolder() {
    static const QString folder = [] {
        const QDir program(QCoreApplication::applicationDirPath());
        // CORVANTA_DATA_FROM_BIN is the installed data folder relative to the installed bin folder.
        for (const QString& candidate :
             {program.path(), QDir::cleanPath(program.filePath(QStringLiteral(CORVANTA_DATA_FROM_BIN)))}) {
            if (QFileInfo(candidate + u"/assets"_s).isDir() && QFileInfo(candidate + u"/sounds"_s).isDir()) {
                return candidate;
            }
        }
        return QString();
    }();
    return folder;
}

QString assetPath(const QString& relative) {
    const QString folder = dataFolder();
    return (folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder) + u'/' + relative;
}

}  // namespace corvanta
