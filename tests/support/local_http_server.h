#pragma once

#include <functional>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

namespace testing {

// A small HTTP/1.1 server on 127.0.0.1 and a port the system picks. It records every request and
// answers with whatever `respond` returns, then closes the connection.
class LocalHttpServer {
public:
    struct Request {
        QByteArray method;
        QByteArray target;  // path and query as sent
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;

        // The value of the first header with that name (any case); empty when absent.
        QByteArray header(const QByteArray& name) const;
        bool hasHeader(const QByteArray& name) const;
    };
    struct Response {
        int status = 200;
        QByteArray body;
    };

    LocalHttpServer();
    ~LocalHttpServer();

    quint16 port() const { return m_server.serverPort(); }
    // "http://127.0.0.1:<port>" followed by `path`.
    QString url(const QString& path = {}) const;

    QList<Request> requests;
    std::function<Response(const Request&)> respond = [](const Request&) { return Response{}; };

private:
    void accept();
    void read(QTcpSocket* socket);

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

}  // namespace testing
