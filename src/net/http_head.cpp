#include "http_head.h"

namespace corvanta::net {

namespace {

// Header values may hold comma-separated tokens ("keep-alive, Upgrade").
bool listsToken(const QByteArray& value, const QByteArray& token) {
    for (const QByteArray& part : value.split(',')) {
        if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

bool isTokenChar(char c) {
    static const QByteArray separators("()<>@,;:\\\"/[]?={} \t");
    return c > 32 && c < 127 && !separators.contains(c);
}

}  // namespace

HttpHead HttpHead::parse(const QByteArray& bytes) {
    HttpHead head;
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    if (end < 0) {
        // A request line that is already wrong need not wait for the rest.
        const qsizetype firstLineEnd = bytes.indexOf("\r\n");
        const QByteArray start = firstLineEnd < 0 ? bytes : bytes.left(firstLineEnd);
        for (char c : start) {
            if (c == '\0' || c == '\n') {
                head.m_state = State::Malformed;
                break;
            }
        }
        return head;
    }

    const QList<QByteArray> lines = bytes.left(end).split('\n');
    head.m_state = State::Malformed;
    // Every line but the last still carries its "\r"; a bare "\n" is not HTTP.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (!lines[i].endsWith('\r')) return head;
    }

    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3 || requestLine[0].isEmpty() || requestLine[1].isEmpty() ||
        !requestLine[2].startsWith("HTTP/")) {
        return head;
    }
    for (char c : requestLine[0]) {
        if (!isTokenChar(c)) return head;
    }
    head.m_method = requestLine[0];
    head.m_target = requestLine[1];

    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r')) line.chop(1);
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) return head;
        const QByteArray name = line.left(colon);
        for (char c : name) {
            if (!isTokenChar(c)) return head;
        }
        head.m_headers.append({name.toLower(), line.mid(colon + 1).trimmed()});
    }
    head.m_state = State::Complete;
    return head;
}

QByteArray HttpHead::header(const QByteArray& name) const {
    const QByteArray lower = name.toLower();
    for (const auto& [key, value] : m_headers) {
        if (key == lower) return value;
    }
    return {};
}

bool HttpHead::hasHeader(const QByteArray& name) const {
    const QByteArray lower = name.toLower();
    for (const auto& header : m_headers) {
        if (header.first == lower) return true;
    }
    return false;
}

bool HttpHead::isWebSocketUpgrade() const {
    return m_method == "GET" && listsToken(header("upgrade"), "websocket") &&
           listsToken(header("connection"), "upgrade");
}

}  // namespace corvanta::net
