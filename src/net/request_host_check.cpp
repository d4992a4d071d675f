#include "request_host_check.h"

#include <algorithm>
#include <optional>

#include <QHostInfo>
#include <QNetworkInterface>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace corvanta::net {

namespace {

struct HostParts {
    QString name;
    std::optional<QHostAddress> address;  // when the name is an address literal
};

// Splits "name[:port]" or "[v6][:port]"; none when the form is wrong.
std::optional<HostParts> splitHost(const QByteArray& host) {
    if (host.isEmpty()) return std::nullopt;
    QByteArray name;
    QByteArray rest;
    if (host.startsWith('[')) {
        const qsizetype close = host.indexOf(']');
        if (close < 0) return std::nullopt;
        name = host.mid(1, close - 1);
        rest = host.mid(close + 1);
        if (!name.contains(':')) return std::nullopt;
    } else {
        const qsizetype colon = host.indexOf(':');
        name = colon < 0 ? host : host.left(colon);
        rest = colon < 0 ? QByteArray() : host.mid(colon);
    }
    if (!rest.isEmpty()) {
        const QByteArray digits = rest.mid(1);
        if (!rest.startsWith(':') || digits.isEmpty() || digits.size() > 5) return std::nullopt;
        for (char c : digits) {
            if (c < '0' || c > '9') return std::nullopt;
        }
        if (digits.toUInt() > 65535) return std::nullopt;
    }
    if (name.isEmpty()) return std::nullopt;
    for (char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '-' || c == '.' || c == ':' || c == '_';
        if (!allowed) return std::nullopt;
    }
    HostParts parts;
    parts.name = QString::fromLatin1(name).toLower();
    if (parts.name.endsWith(u'.')) parts.name.chop(1);
    QHostAddress address;
    // Only dotted quads and bracketed IPv6: other numeric spellings are not what a browser shows.
    static const QRegularExpression dottedQuad(u"^[0-9]{1,3}(\\.[0-9]{1,3}){3}$"_s);
    if ((host.startsWith('[') || dottedQuad.match(parts.name).hasMatch()) && address.setAddress(parts.name))
        parts.address = address;
    else if (host.startsWith('[') || parts.name.contains(u':'))
        return std::nullopt;
    return parts;
}

QStringList systemNames() {
    const QString name = QHostInfo::localHostName().toLower();
    if (name.isEmpty() || name == u"localhost"_s) return {};
    return {name, name + u".local"_s};
}

}  // namespace

RequestHostCheck::RequestHostCheck(QStringList names, AddressSource addresses)
    : m_addresses(std::move(addresses)) {
    for (const QString& name : names) m_names.append(name.toLower());
    m_names.append(u"localhost"_s);
}

RequestHostCheck::RequestHostCheck()
    : RequestHostCheck(systemNames(), [] { return QNetworkInterface::allAddresses(); }) {}

bool RequestHostCheck::isOwnName(const QString& name) const {
    return m_names.contains(name);
}

bool RequestHostCheck::allowsHost(const QByteArray& host) const {
    const std::optional<HostParts> parts = splitHost(host);
    if (!parts) return false;
    if (!parts->address) return isOwnName(parts->name);
    if (parts->address->isLoopback()) return true;
    const QList<QHostAddress> own = m_addresses ? m_addresses() : QList<QHostAddress>{};
    return std::any_of(own.begin(), own.end(), [&](const QHostAddress& mine) {
        return mine.isEqual(*parts->address, QHostAddress::TolerantConversion);
    });
}

bool RequestHostCheck::allowsOrigin(const QByteArray& origin, const QByteArray& host) const {
    if (!allowsHost(host)) return false;
    const QByteArray own = QByteArray("http://") + host;
    return origin.compare(own, Qt::CaseInsensitive) == 0;
}

}  // namespace corvanta::net
