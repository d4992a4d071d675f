#include "web_app_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "http_head.h"

using namespace Qt::StringLiterals;

namespace corvanta::net {

namespace {

// Nothing the page needs is larger; a bigger file in the folder is not the page's.
constexpr qint64 kMaxFileBytes = 8 * 1024 * 1024;

QByteArray contentTypeFor(const QString& file) {
    static const QHash<QString, QByteArray> types{
        {u"html"_s, "text/html; charset=utf-8"},
        {u"js"_s, "text/javascript; charset=utf-8"},
        {u"css"_s, "text/css; charset=utf-8"},
        {u"json"_s, "application/json"},
        {u"webmanifest"_s, "application/manifest+json"},
        {u"svg"_s, "image/svg+xml"},
        {u"png"_s, "image/png"},
        {u"woff2"_s, "font/woff2"},
        {u"woff"_s, "font/woff"},
        {u"ttf"_s, "font/ttf"},
        {u"wasm"_s, "application/wasm"},
        {u"txt"_s, "text/plain; charset=utf-8"},
    };
    return types.value(QFileInfo(file).suffix().toLower());
}

// The page's scripts come from here only; its one connection goes back to the Host it was served
// from ('self' does not cover ws: in every browser). libsodium compiles its WebAssembly at run time.
QByteArray securityPolicy(const QByteArray& host) {
    return "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; "
           "img-src 'self' blob: data:; font-src 'self'; connect-src 'self' ws://" +
           host +
           "; manifest-src 'self'; worker-src 'self'; base-uri 'none'; form-action 'none'; "
           "frame-ancestors 'none'";
}

HttpAnswer plain(const QByteArray& status) {
    HttpAnswer answer;
    answer.status = status;
    answer.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/plain; charset=utf-8")));
    answer.body = status.mid(status.indexOf(' ') + 1);
    return answer;
}

}  // namespace

WebAppFiles::WebAppFiles(QString folder, QHash<QString, QString> extraFiles)
    : m_folder(std::move(folder)), m_extraFiles(std::move(extraFiles)) {}

bool WebAppFiles::isAppTarget(const QByteArray& target) {
    return target == "/app" || target.startsWith("/app?") || target.startsWith(kPrefix.toByteArray());
}

QString WebAppFiles::fileFor(const QByteArray& relative) const {
    QByteArray name = relative.isEmpty() || relative.endsWith('/') ? relative + "index.html" : relative;
    // Plain names only: no escapes, no dot segments, no hidden files; so nothing is decoded and no
    // path the file system would read differently gets through.
    for (const QByteArray& part : name.split('/')) {
        if (part.isEmpty() || part.startsWith('.')) return {};
        for (char c : part) {
            const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                 c == '-' || c == '_' || c == '.';
            if (!allowed) return {};
        }
    }
    const QString key = QString::fromLatin1(name);
    if (const auto extra = m_extraFiles.constFind(key); extra != m_extraFiles.cend()) return *extra;
    if (m_folder.isEmpty()) return {};
    const QString root = QFileInfo(m_folder).canonicalFilePath();
    const QString file = QFileInfo(m_folder + u'/' + key).canonicalFilePath();
    // A link inside the folder must not lead out of it.
    if (root.isEmpty() || file.isEmpty() || !file.startsWith(root + u'/')) return {};
    return file;
}

HttpAnswer WebAppFiles::answer(const HttpHead& head) const {
    if (head.method() != "GET" && head.method() != "HEAD") {
        HttpAnswer refused = plain("405 Method Not Allowed");
        refused.headers.append(qMakePair(QByteArray("Allow"), QByteArray("GET, HEAD")));
        return refused;
    }
    QByteArray path = head.target();
    if (const qsizetype query = path.indexOf('?'); query >= 0) path.truncate(query);
    if (path == "/app") {
        HttpAnswer moved = plain("308 Permanent Redirect");
        moved.headers.append(qMakePair(QByteArray("Location"), kPrefix.toByteArray()));
        return moved;
    }
    const QString file = fileFor(path.mid(kPrefix.size()));
    const QByteArray type = contentTypeFor(file);
    QFile reading(file);
    if (file.isEmpty() || type.isEmpty() || !QFileInfo(file).isFile() || reading.size() > kMaxFileBytes ||
        !reading.open(QIODevice::ReadOnly)) {
        return plain("404 Not Found");
    }
    HttpAnswer answer;
    answer.status = "200 OK";
    answer.body = reading.readAll();
    answer.omitBody = head.method() == "HEAD";
    const QByteArray tag =
        '"' + QCryptographicHash::hash(answer.body, QCryptographicHash::Sha256).toHex().left(32) + '"';
    answer.headers = {
        {"Content-Type", type},
        {"Cache-Control", "no-cache"},
        {"ETag", tag},
        {"Content-Security-Policy", securityPolicy(head.header("host"))},
        {"X-Content-Type-Options", "nosniff"},
        {"Referrer-Policy", "no-referrer"},
        {"Cross-Origin-Resource-Policy", "same-origin"},
    };
    if (path.endsWith("/sw.js")) answer.headers.append(qMakePair(QByteArray("Service-Worker-Allowed"), kPrefix.toByteArray()));
    if (head.header("if-none-match") == tag) {
        answer.status = "304 Not Modified";
        answer.body.clear();
    }
    return answer;
}

}  // namespace corvanta::net
