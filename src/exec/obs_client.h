#pragma once

#include <chrono>
#include <optional>
#include <variant>

#include <QCborMap>
#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

#include "action_reply.h"

namespace corvanta::exec {

// Where OBS Studio listens and how long the client waits for it.
struct ObsOptions {
    QUrl url = defaultUrl();
    std::chrono::milliseconds connectTimeout{2000};  // for the connection to open
    std::chrono::milliseconds replyTimeout{3000};    // from the open connection to the outcome

    static QUrl defaultUrl();
};

// One OBS request: its type and data as the protocol writes them.
struct ObsRequest {
    QString requestType;
    QCborMap requestData;
};

// The request an obs tile asks for, or the refusal when it names no request or lacks its scene or
// source name.
std::variant<ObsRequest, ActionReply> obsRequest(const QJsonObject& config);

// One exchange with OBS over WebSocket protocol version 5, without authentication: answer Hello
// with Identify, send the request once identified, and report the response to it. Only the first
// outcome counts: whatever happens after it (a late response, an error, the close) changes nothing.
class ObsExchange : public QObject {
    Q_OBJECT

public:
    ObsExchange(ObsRequest request, ObsOptions options, QObject* parent = nullptr);

    void start();
    bool done() const { return m_reply.has_value(); }
    // The outcome, once done.
    const std::optional<ActionReply>& reply() const { return m_reply; }

signals:
    void finished();

private:
    void onConnected();
    void onText(const QString& text);
    void onSocketError(QAbstractSocket::SocketError error);
    void onDisconnected();
    void onTimer();
    void handle(const QJsonObject& message);
    void send(const QCborMap& message);
    void finish(const ActionReply& reply);

    const ObsRequest m_request;
    const ObsOptions m_options;
    QWebSocket m_socket;
    QTimer m_timer;
    bool m_open = false;
    std::optional<ActionReply> m_reply;
};

// Runs an obs tile: the refusal of obsRequest, or the outcome of one exchange.
QCoro::Task<ActionReply> runObs(QJsonObject config, ObsOptions options);

}  // namespace corvanta::exec
