#include "pairing_uri.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace corvanta::net {

namespace {

bool isSixDigits(const QString& text) {
    static const QRegularExpression sixDigits(QRegularExpression::anchoredPattern(u"[0-9]{6}"_s));
    return sixDigits.match(text).hasMatch();
}

// What the link may name as the computer: a dotted IPv4 address or a host name. Anything else
// (a path, a user part, blanks, an IPv6 literal) would let the link steer the connection elsewhere.
bool isPairingHost(const QString& host) {
    static const QRegularExpression name(QRegularExpression::anchoredPattern(u"[A-Za-z0-9.-]{1,253}"_s));
    return name.match(host).hasMatch();
}

bool isFingerprint(const QString& text) {
    static const QRegularExpression fingerprint(QRegularExpression::anchoredPattern(u"[A-Za-z0-9_-]{22}"_s));
    return fingerprint.match(text).hasMatch();
}

}  // namespace

QString pairingUri(const QString& host, int port, const QString& code,
                   const std::optional<QString>& fingerprint) {
    QString uri =
        u"corvanta://pair?host="_s + host + u"&port="_s + QString::number(port) + u"&code="_s + code;
    if (fingerprint) uri += u"&fp="_s + *fingerprint;
    return uri;
}

ScanReading readScannedText(const QString& text) {
    static const QRegularExpression integer(QRegularExpression::anchoredPattern(u"[+-]?[0-9]+"_s));

    const QUrl url(text);
    if (url.isValid() && url.scheme() == u"corvanta"_s && url.host() == u"pair"_s) {
        const QUrlQuery query(url);
        const QString host = query.queryItemValue(u"host"_s, QUrl::FullyDecoded);
        const QString code = query.queryItemValue(u"code"_s, QUrl::FullyDecoded);
        if (host.isEmpty() || code.isEmpty()) return {};
        ScannedPairing pairing{code, host, std::nullopt, std::nullopt};
        if (query.hasQueryItem(u"port"_s)) {
            const QString port = query.queryItemValue(u"port"_s, QUrl::FullyDecoded);
            if (!integer.match(port).hasMatch()) {
                pairing.port = kDefaultServerPort;
            } else {
                bool inRange = false;
                const int value = port.toInt(&inRange);
                if (!inRange || value < 1 || value > 65535) return {ScanVerdict::refused, {}};
                pairing.port = static_cast<quint16>(value);
            }
        }
        if (query.hasQueryItem(u"fp"_s)) {
            const QString fingerprint = query.queryItemValue(u"fp"_s, QUrl::FullyDecoded);
            if (!isFingerprint(fingerprint)) return {ScanVerdict::refused, {}};
            pairing.fingerprint = fingerprint;
        }
        if (!isPairingHost(host) || !isSixDigits(code)) return {ScanVerdict::refused, {}};
        return {ScanVerdict::accepted, pairing};
    }
    if (isSixDigits(text))
        return {ScanVerdict::accepted, ScannedPairing{text, std::nullopt, std::nullopt, std::nullopt}};
    return {};
}

}  // namespace corvanta::net
