#include "latest_frame_decoder.h"

#include <QBuffer>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

namespace corvanta {

namespace {

QImage decodeJpeg(QByteArray jpeg, int targetWidth) {
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoTransform(false);
    const QSize full = reader.size();
    if (targetWidth > 0 && full.isValid()) {
        int scale = 1;
        while (scale < 8 && (full.width() + 2 * scale - 1) / (2 * scale) >= targetWidth) scale *= 2;
        // Exactly the decoder's own reduced size, so nothing is resampled after it.
        if (scale > 1)
            reader.setScaledSize(
                QSize((full.width() + scale - 1) / scale, (full.height() + scale - 1) / scale));
    }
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
    m_watcher.setFuture(QtConcurrent::run(&m_pool, decodeJpeg, std::move(jpeg), m_targetWidth));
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
