#include "pairing_uri.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace corvanta::net {

QString pairingUri(const QString& host, int port, const QString& code) {
    return u"corvanta://pair?host="_s + host + u"&port="_s + QString::number(port) + u"&code="_s + code;
}

std::optional<ScannedPairing> readScannedPairing(const QString& text) {
    static const QRegularExpression sixDigits(QRegularExpression::anchoredPattern(u"[0-9]{6}"_s));
    static const QRegularExpression decimal(QRegularExpression::anchoredPattern(u"[0-9]{1,5}"_s));

    const QUrl url(text);
    if (url.isValid() && url.scheme() == u"corvanta"_s && url.host() == u"pair"_s) {
        const QUrlQuery query(url);
        const QString host = query.queryItemValue(u"host"_s, QUrl::FullyDecoded);
        const QString code = query.queryItemValue(u"code"_s, QUrl::FullyDecoded);
        if (host.isEmpty() || code.isEmpty()) return std::nullopt;
        ScannedPairing pairing{code, host};
        const QString port = query.queryItemValue(u"port"_s, QUrl::FullyDecoded);
        if (decimal.match(port).hasMatch()) {
            const int value = port.toInt();
            if (value >= 1 && value <= 65535) pairing.port = static_cast<quint16>(value);
        }
        return pairing;
    }
    if (sixDigits.match(text).hasMatch()) return ScannedPairing{text, std::nullopt};
    return std::nullopt;
}

}  // namespace corvanta::net
