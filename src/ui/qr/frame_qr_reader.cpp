#include "frame_qr_reader.h"

#include <QVideoFrame>
#include <QtConcurrent/QtConcurrentRun>

#include "qr_decoder.h"

namespace corvanta {

FrameQrReader::FrameQrReader(QObject* parent) : QObject(parent) {
    connect(&m_decoding, &QFutureWatcher<QString>::finished, this, [this] {
        const QString text = m_decoding.result();
        if (!text.isEmpty()) emit detected(text);
    });
}

FrameQrReader::~FrameQrReader() {
    m_decoding.waitForFinished();
}

void FrameQrReader::setView(const QSizeF& viewSize, const QRectF& scanWindow) {
    m_viewSize = viewSize;
    m_scanWindow = scanWindow;
}

void FrameQrReader::read(const QVideoFrame& frame) {
    if (m_decoding.isRunning()) return;
    if (m_sinceDecodeStart.isValid() && m_sinceDecodeStart.elapsed() < kDecodeIntervalMs) return;
    const QRect region = frameRegionFor(frame.size(), m_viewSize, m_scanWindow);
    if (region.isEmpty()) return;
    // The conversion stays here, where the frame's memory belongs; the worker only reads pixels.
    const QImage picture = frame.toImage().copy(region);
    if (picture.isNull()) return;
    m_sinceDecodeStart.start();
    ++m_decodesStarted;
    m_decoding.setFuture(QtConcurrent::run([picture] { return decodeQrText(picture); }));
}

}  // namespace corvanta
