#pragma once

#include <optional>

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWebSocketServer>

// A stand-in for OBS Studio's WebSocket server (protocol version 5) on 127.0.0.1 and a system-chosen
// port: greets with Hello, identifies clients that send Identify, and answers requests as told.
class FakeObsServer {
public:
    enum class Mode {
        answer,           // answers each request with `result` and `comment`
        closeOnIdentify,  // closes the connection on Identify, as OBS does when it wants a password
        silent,           // identifies, then never answers the request
        garbage,          // answers the request with text that is not JSON
    };

    FakeObsServer();

    QUrl url() const;

    Mode mode = Mode::answer;
    bool result = true;
    std::optional<QString> comment;
    bool noiseFirst = false;  // an event and a response to another request precede the answer

    int connections = 0;
    QStringList received;  // every text frame from clients, as sent

private:
    void accept();

    QWebSocketServer m_server;
};
