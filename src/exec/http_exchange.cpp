#include "http_exchange.h"

#include <memory>

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringConverter>
#include <QTimer>

#include "execution_error.h"

using namespace Qt::StringLiterals;

namespace corvanta::exec::http {

namespace {

bool isToken(const QByteArray& text) {
    if (text.isEmpty()) return false;
    for (const char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!plain && !QByteArrayView("!#$%&'*+-.^_`|~").contains(c)) return false;
    }
    return true;
}

QByteArray latin1(const QString& text, const QString& what) {
    for (const QChar c : text) {
        if (c.unicode() > 0xFF) throw ExecutionError(what + u" holds characters outside ISO-8859-1"_s);
    }
    return text.toLatin1();
}

QByteArray ascii(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() > 0x7F) throw ExecutionError(u"The body holds characters outside US-ASCII"_s);
    }
    return text.toLatin1();
}

std::optional<QString> charsetOf(const QString& contentType) {
    const QStringList parts = contentType.split(u';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString parameter = parts[i].trimmed();
        const qsizetype equals = parameter.indexOf(u'=');
        if (equals < 0 || parameter.left(equals).trimmed().compare(u"charset"_s, Qt::CaseInsensitive) != 0)
            continue;
        QString value = parameter.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        return value.toLower();
    }
    return std::nullopt;
}

}  // namespace

std::optional<QUrl> parseUrl(const QString& text) {
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid() || url.scheme().isEmpty()) return std::nullopt;
    return url;
}

QByteArray headerBytes(const QString& text) {
    if (text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(0))) {
        throw ExecutionError(u"A header holds a line break"_s);
    }
    return latin1(text, u"A header"_s);
}

static bool isJson(const QString& contentType) {
    const QString mediaType = contentType.section(u';', 0, 0).trimmed().toLower();
    return mediaType == u"application/json"_s ||
           (mediaType.startsWith(u"application/"_s) && mediaType.endsWith(u"+json"_s));
}

QByteArray encodeBody(const QString& text, const QString& contentType) {
    if (isJson(contentType)) return text.toUtf8();
    const std::optional<QString> charset = charsetOf(contentType);
    if (!charset || *charset == u"iso-8859-1"_s || *charset == u"latin1"_s || *charset == u"latin-1"_s ||
        *charset == u"l1"_s || *charset == u"iso_8859-1"_s) {
        return latin1(text, u"The body"_s);
    }
    if (*charset == u"us-ascii"_s || *charset == u"ascii"_s) return ascii(text);
    const std::optional<QStringConverter::Encoding> encoding =
        QStringConverter::encodingForName(charset->toLatin1().constData());
    if (!encoding) throw ExecutionError(u"Unsupported charset \u201C"_s + *charset + u"\u201D"_s);
    QStringEncoder encoder(*encoding, QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(text);
    if (encoder.hasError()) throw ExecutionError(u"The body cannot be written in "_s + *charset);
    return bytes;
}

QCoro::Task<Response> send(QByteArray method, QUrl url, QList<Header> headers, std::optional<QByteArray> body,
                           std::chrono::milliseconds timeout) {
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http"_s && scheme != u"https"_s) {
        throw ExecutionError(u"Unsupported URL scheme \u201C"_s + url.scheme() + u"\u201D"_s);
    }
    // The verb goes onto the request line as it is.
    if (!isToken(method)) throw ExecutionError(u"Invalid HTTP method"_s);

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    for (const Header& header : headers) request.setRawHeader(header.name, header.value);
    // Servers may refuse a POST that does not say how long its (empty) body is.
    if (!body && (method == "POST" || method == "PUT" || method == "PATCH")) {
        body = QByteArray();
        request.setHeader(QNetworkRequest::ContentLengthHeader, 0);
    }

    // A client per request, gone with the request, so nothing (connections, cookies) outlives it.
    QNetworkAccessManager client;
    // A custom request adds no Content-Type of its own, which a plain POST would.
    std::unique_ptr<QNetworkReply> reply(body ? client.sendCustomRequest(request, method, *body)
                                              : client.sendCustomRequest(request, method));
    // Aborting ends the wait below with the reply finished.
    bool timedOut = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadline, &QTimer::timeout, reply.get(), [&timedOut, &reply] {
        timedOut = true;
        reply->abort();
    });
    deadline.start(timeout);
    if (!reply->isFinished()) co_await qCoro(reply.get()).waitForFinished();
    if (timedOut) {
        throw ExecutionError(u"No answer within "_s + QString::number(double(timeout.count()) / 1000.0) +
                             u" seconds"_s);
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) throw ExecutionError(reply->errorString());
    co_return Response{status.toInt(), reply->readAll()};
}

QString redact(QString text, const QStringList& secrets) {
    for (const QString& secret : secrets) {
        if (secret.size() >= 4) text.replace(secret, u"\u2022\u2022\u2022"_s);
    }
    return text;
}

}  // namespace corvanta::exec::http
