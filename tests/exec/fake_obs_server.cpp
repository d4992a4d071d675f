#include "fake_obs_server.h"

#include <QJsonDocument>
#include <QWebSocket>

using namespace Qt::StringLiterals;

namespace {

QString json(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

}  // namespace

FakeObsServer::FakeObsServer() : m_server(u"obs"_s, QWebSocketServer::NonSecureMode) {
    QObject::connect(&m_server, &QWebSocketServer::newConnection, &m_server, [this] { accept(); });
    if (!m_server.listen(QHostAddress::LocalHost, 0)) qFatal("the fake OBS server could not listen");
}

QUrl FakeObsServer::url() const {
    return QUrl(u"ws://127.0.0.1:"_s + QString::number(m_server.serverPort()));
}

void FakeObsServer::accept() {
    while (QWebSocket* socket = m_server.nextPendingConnection()) {
        ++connections;
        socket->setParent(&m_server);
        QObject::connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(
            socket, &QWebSocket::textMessageReceived, socket, [this, socket](const QString& text) {
                received << text;
                const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
                const int op = message.value("op"_L1).toInt(-1);
                const QJsonObject data = message.value("d"_L1).toObject();
                if (op == 1) {
                    if (mode == Mode::closeOnIdentify) {
                        socket->close(QWebSocketProtocol::CloseCode(4009), u"Authentication failed."_s);
                        return;
                    }
                    socket->sendTextMessage(
                        json({{u"op"_s, 2}, {u"d"_s, QJsonObject{{u"negotiatedRpcVersion"_s, 1}}}}));
                } else if (op == 6) {
                    if (mode == Mode::silent) return;
                    if (mode == Mode::garbage) {
                        socket->sendTextMessage(u"this is not json"_s);
                        return;
                    }
                    if (noiseFirst) {
                        socket->sendTextMessage(
                            json({{u"op"_s, 5}, {u"d"_s, QJsonObject{{u"eventType"_s, u"SceneChanged"_s}}}}));
                        socket->sendTextMessage(
                            json({{u"op"_s, 7},
                                  {u"d"_s,
                                   QJsonObject{{u"requestId"_s, u"someone_else"_s},
                                               {u"requestStatus"_s, QJsonObject{{u"result"_s, false}}}}}}));
                    }
                    QJsonObject status{{u"result"_s, result}, {u"code"_s, result ? 100 : 600}};
                    if (comment) status.insert(u"comment"_s, *comment);
                    socket->sendTextMessage(
                        json({{u"op"_s, 7},
                              {u"d"_s, QJsonObject{{u"requestType"_s, data.value("requestType"_L1)},
                                                   {u"requestId"_s, data.value("requestId"_L1)},
                                                   {u"requestStatus"_s, status}}}}));
                }
            });
        socket->sendTextMessage(
            json({{u"op"_s, 0},
                  {u"d"_s, QJsonObject{{u"obsWebSocketVersion"_s, u"5.0.0"_s}, {u"rpcVersion"_s, 1}}}}));
    }
}
