#pragma once

#include <QCborMap>
#include <QMap>
#include <QString>

namespace corvanta::exec {

// The "liveData" message carrying every live value, for every paired phone.
QCborMap liveDataMessage(const QMap<QString, QString>& values);

}  // namespace corvanta::exec
