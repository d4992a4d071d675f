#include "web_pairing_link.h"

using namespace Qt::StringLiterals;

namespace corvanta::net {

QString webPairingLink(const QString& host, int port, const QString& code,
                       const std::optional<QString>& fingerprint) {
    const QString shownHost = host.contains(u':') ? u'[' + host + u']' : host;
    QString link = u"http://"_s + shownHost + u':' + QString::number(port) + u"/app/#code="_s + code;
    if (fingerprint) link += u"&fp="_s + *fingerprint;
    return link;
}

}  // namespace corvanta::net
