#include "stream_viewer.h"

#include <QTcpSocket>

namespace corvanta::remote {

namespace {
constexpr char kCrLf[] = "\r\n";
}

StreamViewer::StreamViewer(QTcpSocket* socket, int maxQueued, QObject* parent)
    : QObject(parent), m_socket(socket), m_maxQueued(qMax(1, maxQueued)) {
    m_socket->setParent(this);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &StreamViewer::onBytesWritten);
    connect(m_socket, &QTcpSocket::disconnected, this, &StreamViewer::finish);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &StreamViewer::finish);
    // The request has been read; whatever else the viewer sends means nothing to a stream.
    connect(m_socket, &QTcpSocket::readyRead, this, [this] { m_socket->readAll(); });
    if (m_socket->write(responseHead()) < 0) finish();
}

StreamViewer::~StreamViewer() = default;

QByteArray StreamViewer::responseHead() {
    return QByteArrayLiteral(
        "HTTP/1.1 200 OK\r\n"
        "Content-Type: multipart/x-mixed-replace; boundary=CorvantaFrame\r\n"
        "Cache-Control: no-cache\r\n"
        "Connection: keep-alive\r\n"
        "\r\n");
}

QByteArray StreamViewer::partHead(qsizetype frameBytes) {
    return QByteArrayLiteral("--CorvantaFrame\r\nContent-Type: image/jpeg\r\nContent-Length: ") +
           QByteArray::number(frameBytes) + QByteArrayLiteral("\r\n\r\n");
}

void StreamViewer::push(const QByteArray& frame) {
    if (m_finished) return;
    if (m_socket->bytesToWrite() == 0 && m_queue.empty()) {
        writeFrame(frame);
        return;
    }
    m_queue.push_back(frame);  // shares the bytes with every other viewer until written
    while (qsizetype(m_queue.size()) > m_maxQueued) {
        m_queue.pop_front();
        ++m_dropped;
    }
}

void StreamViewer::writeFrame(const QByteArray& frame) {
    if (m_socket->write(partHead(frame.size())) < 0 || m_socket->write(frame) < 0 ||
        m_socket->write(kCrLf, 2) < 0) {
        finish();
    }
}

// A frame is flushed once the socket's buffer is empty; only then is the next one taken.
void StreamViewer::onBytesWritten() {
    if (m_finished || m_socket->bytesToWrite() > 0 || m_queue.empty()) return;
    const QByteArray next = std::move(m_queue.front());
    m_queue.pop_front();
    writeFrame(next);
}

void StreamViewer::abort() {
    if (m_finished) return;
    m_socket->abort();
    finish();
}

void StreamViewer::finish() {
    if (m_finished) return;
    m_finished = true;
    m_queue.clear();
    disconnect(m_socket, nullptr, this, nullptr);
    m_socket->abort();
    emit closed();
    deleteLater();
}

}  // namespace corvanta::remote
