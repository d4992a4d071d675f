#include "app_paths.h"

#include <QCoreApplication>

namespace corvanta {

QString assetPath(const QString& relative) {
    return QCoreApplication::applicationDirPath() + u'/' + relative;
}

}  // namespace corvanta
