#include "mac_name.h"

#include <QRegularExpression>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace corvanta {

QString fallbackMacName() {
    return u"Zarvo\u2019s PC"_s;
}

QString _cleanMacName(const QString& name) {
    QString rest = name;
    for (const QLatin1StringView suffix : {".local"_L1, ".home"_L1, ".lan"_L1})
        rest.remove(suffix, Qt::CaseSensitive);
    QStringList pieces;
    for (QString piece : rest.split(QRegularExpression(u"[-_]"_s))) {
        if (!piece.isEmpty()) piece[0] = piece[0].toUpper();
        pieces.append(piece);
    }
    const QString joined = pieces.join(u' ');
    if (joined.isEmpty() || joined.toLower() == u"localhost"_s) return fallbackMacName();
    return joined;
}

QString firstRunMacName(const QString& hostName) {
    const QString computerName = qEnvironmentVariable("COMPUTERNAME").trimmed();
    if (!computerName.isEmpty()) return _cleanMacName(computerName);
    if (!hostName.trimmed().isEmpty()) return _cleanMacName(hostName.trimmed());
    return _cleanMacName(kWindowsComputerName.toString());
}

}  // namespace corvanta
