#include "smart_home_action.h"

#include <QCborMap>

#include "core/action_config.h"
#include "core/json_text.h"
#include "execution_error.h"
#include "http_exchange.h"

using namespace Qt::StringLiterals;

namespace corvanta::exec {

namespace {

bool succeeded(const http::Response& response) {
    return response.status >= 200 && response.status < 300;
}

QString statusText(const http::Response& response) {
    return QString::number(response.status);
}

QCoro::Task<ActionReply> callHomeAssistant(QString baseUrl, QJsonObject config) {
    const QString entity = configText(config, ActionType::smartHome, u"smartHomeEntity");
    const QString command = configText(config, ActionType::smartHome, u"smartHomeCommand");
    const QString token = configText(config, ActionType::smartHome, u"smartHomeToken");
    const QString domain = entity.section(u'.', 0, 0);
    if (baseUrl.endsWith(u'/')) baseUrl.chop(1);
    // Entity and command are path segments: encoded, a "?" or "#" in them cannot reshape the URL.
    const QString serviceText = baseUrl + u"/api/services/"_s +
                                QString::fromLatin1(QUrl::toPercentEncoding(domain)) + u'/' +
                                QString::fromLatin1(QUrl::toPercentEncoding(command));
    const std::optional<QUrl> serviceUrl = http::parseUrl(serviceText);
    if (!serviceUrl) co_return ActionReply::failed(u"Invalid service URL"_s);

    QCborMap body;
    body.insert(u"entity_id"_s, entity);
    const QList<http::Header> headers = {
        {"Authorization", http::headerBytes(u"Bearer "_s + token)},
        {"Content-Type", "application/json"},
    };
    const http::Response response =
        co_await http::send("POST", *serviceUrl, headers,
                            http::encodeBody(QString::fromUtf8(toJsonText(body)), u"application/json"_s));
    if (succeeded(response)) co_return ActionReply::success(u"Smart Home: HA command succeeded"_s);
    co_return ActionReply::failed(u"Smart Home failed: HTTP "_s + statusText(response));
}

QCoro::Task<ActionReply> callIfttt(QUrl url) {
    const http::Response response = co_await http::send("POST", url, QList<http::Header>(), std::nullopt);
    if (succeeded(response)) co_return ActionReply::success(u"Smart Home: IFTTT triggered"_s);
    co_return ActionReply::failed(u"Smart Home: IFTTT failed (HTTP "_s + statusText(response) + u')');
}

QCoro::Task<ActionReply> callEndpoint(QUrl url, QString body) {
    std::optional<QByteArray> payload;
    if (!body.isEmpty()) payload = http::encodeBody(body, u"application/json"_s);
    const QList<http::Header> headers = {{"Content-Type", "application/json"}};
    const http::Response response = co_await http::send("POST", url, headers, payload);
    if (succeeded(response)) co_return ActionReply::success(u"Smart Home: Request sent"_s);
    co_return ActionReply::failed(u"Smart Home: Webhook failed (HTTP "_s + statusText(response) + u')');
}

}  // namespace

QCoro::Task<ActionReply> runSmartHome(QJsonObject config) {
    const QString provider = configText(config, ActionType::smartHome, u"smartHomeProvider");
    const QString urlText = configText(config, ActionType::smartHome, u"smartHomeUrl");
    if (urlText.isEmpty()) co_return ActionReply::failed(u"URL is empty"_s);
    const std::optional<QUrl> url = http::parseUrl(urlText);
    if (!url) co_return ActionReply::failed(u"Invalid URL"_s);

    const QString token = configText(config, ActionType::smartHome, u"smartHomeToken");
    try {
        if (provider == u"homeAssistant"_s) co_return co_await callHomeAssistant(urlText, config);
        if (provider == u"ifttt"_s) co_return co_await callIfttt(*url);
        // The generic provider carries its JSON body in the token field.
        co_return co_await callEndpoint(*url, token);
    } catch (const ExecutionError& error) {
        co_return ActionReply::failed(u"Smart Home error: "_s +
                                      http::redact(error.text(), {token, url->password()}));
    }
}

}  // namespace corvanta::exec
