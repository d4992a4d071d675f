#include "webhook_action.h"

#include <QJsonDocument>

#include "core/action_config.h"
#include "execution_error.h"
#include "http_exchange.h"

using namespace Qt::StringLiterals;

namespace corvanta::exec {

namespace {

struct NamedValue {
    QString name;
    QString value;
};

// The headers the tile asks for; text that is not a JSON object adds none.
QList<NamedValue> requestedHeaders(const QJsonObject& config) {
    const QJsonDocument document =
        QJsonDocument::fromJson(configText(config, ActionType::webhook, u"headers").toUtf8());
    QList<NamedValue> headers;
    if (!document.isObject()) return headers;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) headers.append({it.key(), textForm(it.value())});
    return headers;
}

// Header values that are or carry credentials, in every form a server might echo them back.
QStringList credentialsIn(const QList<NamedValue>& headers, const QUrl& url) {
    static const QStringList hints = {u"auth"_s,     u"token"_s,  u"key"_s,    u"secret"_s,
                                      u"password"_s, u"cookie"_s, u"session"_s};
    QStringList secrets;
    for (const NamedValue& header : headers) {
        const QString name = header.name.toLower();
        if (std::none_of(hints.begin(), hints.end(),
                         [&](const QString& hint) { return name.contains(hint); })) {
            continue;
        }
        secrets << header.value;
        // "Bearer <token>", "Basic <credentials>": the part after the scheme on its own, too.
        const qsizetype blank = header.value.indexOf(u' ');
        if (blank > 0) secrets << header.value.mid(blank + 1).trimmed();
    }
    if (!url.password().isEmpty()) secrets << url.password();
    return secrets;
}

}  // namespace

QCoro::Task<ActionReply> runWebhook(QJsonObject config) {
    const QString method = configText(config, ActionType::webhook, u"method").toUpper();
    const QString urlText = configText(config, ActionType::webhook, u"url");
    if (urlText.isEmpty()) co_return ActionReply::failed(u"No URL specified"_s);
    const std::optional<QUrl> url = http::parseUrl(urlText);
    if (!url) co_return ActionReply::failed(u"Invalid URL"_s);

    const QList<NamedValue> headers = requestedHeaders(config);
    const QStringList secrets = credentialsIn(headers, *url);
    try {
        QList<http::Header> wireHeaders;
        QString contentType;
        for (const NamedValue& header : headers) {
            wireHeaders.append({http::headerBytes(header.name), http::headerBytes(header.value)});
            if (header.name.compare(u"Content-Type"_s, Qt::CaseInsensitive) == 0) contentType = header.value;
        }
        const QString body = configText(config, ActionType::webhook, u"body");
        std::optional<QByteArray> payload;
        if (!body.isEmpty() && (method == u"POST"_s || method == u"PUT"_s || method == u"PATCH"_s)) {
            payload = http::encodeBody(body, contentType);
        }
        const http::Response response = co_await http::send(method.toLatin1(), *url, wireHeaders, payload);
        if (response.status >= 200 && response.status < 300) {
            co_return ActionReply::success(u"Webhook success: "_s + QString::number(response.status));
        }
        co_return ActionReply::failed(http::redact(u"Webhook failed: HTTP "_s +
                                                       QString::number(response.status) + u'\n' +
                                                       QString::fromUtf8(response.body),
                                                   secrets));
    } catch (const ExecutionError& error) {
        throw ExecutionError(http::redact(error.text(), secrets));
    }
}

}  // namespace corvanta::exec
