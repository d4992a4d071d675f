#include "ids.h"

#include <QDateTime>
#include <QUuid>

namespace corvanta {

QString uid(const QString& prefix) {
    return prefix + u'_' + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
}

qint64 _now() {
    return QDateTime::currentMSecsSinceEpoch();
}

}  // namespace corvanta
