#include "stream_viewer.h"

#include <algorithm>

#include <QTcpSocket>

namespace corvanta::remote {

namespace {
constexpr char kCrLf[] = "\r\n";
// The send buffer follows the frame size within these bounds; below them a fast link would idle
// between writes.
constexpr qsizetype kMinSendBuffer = 32 * 1024;
constexpr qsizetype kMaxSendBuffer = 4 * 1024 * 1024;
}  // namespace

StreamViewer::StreamViewer(QTcpSocket* socket, Options options, QObject* parent)
    : QObject(parent),
      m_socket(socket),
      m_options{qMax(1, options.maxQueued), options.capSendBuffer},
      m_peer(socket->peerAddress()) {
    m_sinceProgress.start();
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

bool StreamViewer::idle() const {
    return m_socket->bytesToWrite() == 0 && m_queue.empty();
}

void StreamViewer::push(const QByteArray& frame) {
    if (m_finished) return;
    if (idle()) {
        m_sinceProgress.restart();
        writeFrame(frame);
        return;
    }
    m_queue.push_back(frame);  // shares the bytes with every other viewer until written
    while (qsizetype(m_queue.size()) > m_options.maxQueued) {
        m_queue.pop_front();
        ++m_dropped;
    }
}

std::chrono::milliseconds StreamViewer::stalledFor() const {
    if (m_finished || idle()) return std::chrono::milliseconds(0);
    return std::chrono::milliseconds(m_sinceProgress.elapsed());
}

void StreamViewer::writeFrame(const QByteArray& frame) {
    fitSendBuffer(frame.size());
    if (m_socket->write(partHead(frame.size())) < 0 || m_socket->write(frame) < 0 ||
        m_socket->write(kCrLf, 2) < 0) {
        finish();
    }
}

// Set again only when the frame size has moved by more than a quarter, so a steady stream costs no
// system call per frame.
void StreamViewer::fitSendBuffer(qsizetype frameBytes) {
    if (!m_options.capSendBuffer) return;
    const qsizetype wanted = std::clamp(frameBytes, kMinSendBuffer, kMaxSendBuffer);
    if (m_sendBuffer != 0 && qAbs(wanted - m_sendBuffer) <= m_sendBuffer / 4) return;
    m_sendBuffer = wanted;
    m_socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, int(wanted));
}

// A frame is flushed once the socket's buffer is empty; only then is the next one taken.
void StreamViewer::onBytesWritten() {
    m_sinceProgress.restart();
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
