#include "obs_client.h"

#include <memory>

#include <QCoroSignal>
#include <QJsonDocument>
#include <QJsonParseError>

#include "core/action_config.h"
#include "core/json_fields.h"
#include "core/json_text.h"

using namespace Qt::StringLiterals;

namespace corvanta::exec {

namespace {

// Both of our connections may use the same id: each one answers only its own request.
constexpr auto kRequestId = u"corvanta_req";

enum Op { hello = 0, identify = 1, identified = 2, request = 6, requestResponse = 7 };

QString couldNotConnect() {
    return u"Could not connect to OBS. Ensure OBS is running and WebSockets (port 4455, no password) is enabled."_s;
}

// A message we cannot make sense of; ends the exchange as a communication error.
struct BadMessage {
    QString text;
};

QJsonObject objectField(const QJsonObject& object, QLatin1StringView key, const QString& what) {
    const QJsonValue value = object.value(key);
    if (!value.isObject()) throw BadMessage{what + u" is not an object"_s};
    return value.toObject();
}

}  // namespace

QUrl ObsOptions::defaultUrl() {
    return QUrl(u"ws://localhost:4455"_s);
}

std::variant<ObsRequest, ActionReply> obsRequest(const QJsonObject& config) {
    const QString command = configText(config, ActionType::obs, u"obsCommand");
    const auto plain = [](const QString& type) { return ObsRequest{type, {}}; };
    if (command == u"toggleRecord"_s) return plain(u"ToggleRecord"_s);
    if (command == u"toggleStream"_s) return plain(u"ToggleStream"_s);
    if (command == u"toggleVirtualCam"_s) return plain(u"ToggleVirtualCam"_s);
    if (command == u"toggleRecordPause"_s) return plain(u"ToggleRecordPause"_s);
    if (command == u"startReplayBuffer"_s) return plain(u"StartReplayBuffer"_s);
    if (command == u"saveReplayBuffer"_s) return plain(u"SaveReplayBuffer"_s);
    if (command == u"switchScene"_s) {
        const QString scene = configText(config, ActionType::obs, u"obsScene");
        if (scene.isEmpty()) return ActionReply::failed(u"Scene name is empty"_s);
        QCborMap data;
        data.insert(u"sceneName"_s, scene);
        return ObsRequest{u"SetCurrentProgramScene"_s, data};
    }
    if (command == u"toggleMuteAudio"_s) {
        const QString source = configText(config, ActionType::obs, u"obsSource");
        if (source.isEmpty()) return ActionReply::failed(u"Audio source is empty"_s);
        QCborMap data;
        data.insert(u"inputName"_s, source);
        return ObsRequest{u"ToggleInputMute"_s, data};
    }
    return ActionReply::failed(u"Unknown OBS command: "_s + command);
}

ObsExchange::ObsExchange(ObsRequest request, ObsOptions options, QObject* parent)
    : QObject(parent), m_request(std::move(request)), m_options(std::move(options)) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ObsExchange::onTimer);
    connect(&m_socket, &QWebSocket::connected, this, &ObsExchange::onConnected);
    connect(&m_socket, &QWebSocket::textMessageReceived, this, &ObsExchange::onText);
    connect(&m_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            &ObsExchange::onSocketError);
    connect(&m_socket, &QWebSocket::disconnected, this, &ObsExchange::onDisconnected);
}

void ObsExchange::start() {
    m_timer.start(m_options.connectTimeout);
    m_socket.open(m_options.url);
}

void ObsExchange::onConnected() {
    if (done()) return;
    m_open = true;
    m_timer.start(m_options.replyTimeout);
}

void ObsExchange::onTimer() {
    finish(ActionReply::failed(m_open ? u"OBS command timed out"_s : couldNotConnect()));
}

void ObsExchange::onSocketError(QAbstractSocket::SocketError error) {
    if (done()) return;
    if (!m_open) {
        finish(ActionReply::failed(couldNotConnect()));
    } else if (error == QAbstractSocket::RemoteHostClosedError) {
        finish(ActionReply::failed(u"OBS connection closed prematurely"_s));
    } else {
        finish(ActionReply::failed(u"OBS connection error: "_s + m_socket.errorString()));
    }
}

void ObsExchange::onDisconnected() {
    if (done()) return;
    finish(ActionReply::failed(m_open ? u"OBS connection closed prematurely"_s : couldNotConnect()));
}

void ObsExchange::onText(const QString& text) {
    if (done()) return;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    try {
        if (parseError.error != QJsonParseError::NoError) throw BadMessage{parseError.errorString()};
        if (!document.isObject()) throw BadMessage{u"the message is not a JSON object"_s};
        handle(document.object());
    } catch (const BadMessage& bad) {
        finish(ActionReply::failed(u"OBS communication error: "_s + bad.text));
    }
}

void ObsExchange::handle(const QJsonObject& message) {
    const std::optional<qint64> op = json::asInteger(message.value("op"_L1));
    if (!op) throw BadMessage{u"the message has no op code"_s};
    switch (*op) {
        case hello: {
            QCborMap data;
            data.insert(u"rpcVersion"_s, 1);
            QCborMap identifyMessage;
            identifyMessage.insert(u"op"_s, identify);
            identifyMessage.insert(u"d"_s, data);
            send(identifyMessage);
            return;
        }
        case identified: {
            QCborMap data;
            data.insert(u"requestType"_s, m_request.requestType);
            data.insert(u"requestId"_s, QString::fromUtf16(kRequestId));
            data.insert(u"requestData"_s, m_request.requestData);
            QCborMap requestMessage;
            requestMessage.insert(u"op"_s, request);
            requestMessage.insert(u"d"_s, data);
            send(requestMessage);
            return;
        }
        case requestResponse: {
            const QJsonObject data = objectField(message, "d"_L1, u"the response data"_s);
            if (data.value("requestId"_L1) != QJsonValue(QString::fromUtf16(kRequestId))) return;
            const QJsonObject status = objectField(data, "requestStatus"_L1, u"the request status"_s);
            if (status.value("result"_L1) == QJsonValue(true)) {
                finish(
                    ActionReply::success(u"OBS: executed "_s + m_request.requestType + u" successfully"_s));
                return;
            }
            const QJsonValue comment = status.value("comment"_L1);
            const bool noComment = comment.isUndefined() || comment.isNull();
            finish(
                ActionReply::failed(u"OBS error: "_s + (noComment ? u"Unknown error"_s : textForm(comment))));
            return;
        }
        default:
            return;  // events and anything else we did not ask for
    }
}

void ObsExchange::send(const QCborMap& message) {
    m_socket.sendTextMessage(QString::fromUtf8(toJsonText(message)));
}

void ObsExchange::finish(const ActionReply& reply) {
    if (done()) return;
    m_reply = reply;
    m_timer.stop();
    m_socket.disconnect(this);
    if (m_socket.state() == QAbstractSocket::ConnectedState) {
        m_socket.close();
    } else {
        m_socket.abort();
    }
    emit finished();
}

QCoro::Task<ActionReply> runObs(QJsonObject config, ObsOptions options) {
    std::variant<ObsRequest, ActionReply> request = obsRequest(config);
    if (auto* refusal = std::get_if<ActionReply>(&request)) co_return *refusal;
    // Deleted later: the exchange finishes inside its socket's signal handlers.
    const std::unique_ptr<ObsExchange, void (*)(ObsExchange*)> exchange(
        new ObsExchange(std::get<ObsRequest>(std::move(request)), std::move(options)),
        [](ObsExchange* object) { object->deleteLater(); });
    exchange->start();
    if (!exchange->done()) co_await qCoro(exchange.get(), &ObsExchange::finished);
    co_return *exchange->reply();
}

}  // namespace corvanta::exec
