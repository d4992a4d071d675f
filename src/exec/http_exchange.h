#pragma once

#include <chrono>
#include <optional>

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// One HTTP request on a client of its own, for the webhook and smart-home actions.
namespace corvanta::exec::http {

struct Header {
    QByteArray name;
    QByteArray value;
};

struct Response {
    int status = 0;
    QByteArray body;
};

// The URL a tile holds; none when it does not parse or has no scheme.
std::optional<QUrl> parseUrl(const QString& text);

// A header name or value on the wire. Raises ExecutionError for a line break or a character outside
// ISO-8859-1, which HTTP cannot carry in a header.
QByteArray headerBytes(const QString& text);

// The body text in the charset the Content-Type names, ISO-8859-1 when it names none; JSON media
// types are always UTF-8 (RFC 8259). Raises ExecutionError for a character that charset cannot
// represent and for an unknown charset.
QByteArray encodeBody(const QString& text, const QString& contentType);

// How long a request may take in all: less than the phone waits for a run's answer, so the phone
// hears why instead of timing out itself.
inline constexpr std::chrono::milliseconds kRequestTimeout{10000};

// Sends the request and waits for the whole response, at most `timeout`. The client follows
// redirects only within the same origin, so header credentials never travel to another host. A
// POST, PUT or PATCH without a body says so with "Content-Length: 0". Raises ExecutionError for a URL
// that is not http or https, a method that is not an HTTP token, a time-out and any failure on the
// wire; an answer with any status code is a response.
QCoro::Task<Response> send(QByteArray method, QUrl url, QList<Header> headers, std::optional<QByteArray> body,
                           std::chrono::milliseconds timeout = kRequestTimeout);

// `text` with every occurrence of each secret (of four characters or more) masked.
QString redact(QString text, const QStringList& secrets);

}  // namespace corvanta::exec::http
