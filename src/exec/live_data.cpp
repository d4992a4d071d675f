#include "live_data.h"

using namespace Qt::StringLiterals;

namespace corvanta::exec {

QCborMap liveDataMessage(const QMap<QString, QString>& values) {
    QCborMap data;
    for (auto it = values.begin(); it != values.end(); ++it) data.insert(it.key(), it.value());
    QCborMap message;
    message.insert(u"type"_s, u"liveData"_s);
    message.insert(u"data"_s, data);
    return message;
}

}  // namespace corvanta::exec
