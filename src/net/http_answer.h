#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

namespace corvanta::net {

// One HTTP answer, written whole and followed by closing the connection.
struct HttpAnswer {
    QByteArray status;  // "200 OK"
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    bool omitBody = false;  // a HEAD request: the length of the body is told, not the body
};

}  // namespace corvanta::net
