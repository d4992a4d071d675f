#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// The head of one HTTP request (request line and header fields), read from bytes that are still
// waiting in the socket. The host server only needs to tell a WebSocket upgrade from a plain request
// and to see whether the request came from a web page.
namespace corvanta::net {

class HttpHead {
public:
    enum class State {
        Incomplete,  // the blank line that ends the head has not arrived yet
        Complete,
        Malformed,  // not an HTTP request head
    };

    // Reads the head at the start of `bytes`; anything after the blank line is ignored.
    static HttpHead parse(const QByteArray& bytes);

    State state() const { return m_state; }
    const QByteArray& method() const { return m_method; }
    const QByteArray& target() const { return m_target; }
    // The value of the first field with that name (names compare case-insensitively); empty when absent.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;

    // "Upgrade: websocket" together with a "Connection" field that lists "upgrade".
    bool isWebSocketUpgrade() const;

private:
    State m_state = State::Incomplete;
    QByteArray m_method;
    QByteArray m_target;
    QList<QPair<QByteArray, QByteArray>> m_headers;  // names in lower case
};

}  // namespace corvanta::net
