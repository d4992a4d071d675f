#include "latest_frame_decoder.h"

#include <QBuffer>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

namespace corvanta {

namespace {

QImage decodeJpeg(QByteArray jpeg) {
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoTransform(false);
    return reader.read();
}

}  // namespace

LatestFrameDecoder::LatestFrameDecoder(QObject* parent) : QObject(parent) {
    m_pool.setMaxThreadCount(1);
    connect(&m_watcher, &QFutureWatcher<QImage>::finished, this, &LatestFrameDecoder::onFinished);
}

LatestFrameDecoder::~LatestFrameDecoder() {
    disconnect(&m_watcher, nullptr, this, nullptr);
    m_pool.waitForDone();
}

void LatestFrameDecoder::decode(const QByteArray& jpeg) {
    if (jpeg.isEmpty()) return;
    if (!m_busy) {
        start(jpeg);
        return;
    }
    if (!m_waiting.isEmpty()) ++m_dropped;
    m_waiting = jpeg;
}

void LatestFrameDecoder::clear() {
    if (!m_waiting.isEmpty()) ++m_dropped;
    m_waiting.clear();
}

void LatestFrameDecoder::start(QByteArray jpeg) {
    m_busy = true;
    m_watcher.setFuture(QtConcurrent::run(&m_pool, decodeJpeg, std::move(jpeg)));
}

void LatestFrameDecoder::onFinished() {
    m_busy = false;
    const QImage picture = m_watcher.result();
    if (!m_waiting.isEmpty()) start(std::exchange(m_waiting, {}));
    if (picture.isNull()) {
        emit unreadable();
    } else {
        emit decoded(picture);
    }
}

}  // namespace corvanta
