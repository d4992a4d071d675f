#pragma once

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QObject>
#include <QRectF>
#include <QSizeF>

class QVideoFrame;

namespace corvanta {

// Reads QR codes from camera frames, only inside the scan window of the view that shows them
// (scaled to cover it). Decoding runs on a worker, a new one at most every kDecodeIntervalMs;
// frames that arrive meanwhile are dropped, so the picture never waits for the decoder.
class FrameQrReader : public QObject {
    Q_OBJECT

public:
    static constexpr int kDecodeIntervalMs = 250;

    explicit FrameQrReader(QObject* parent = nullptr);
    ~FrameQrReader() override;

    // The view's size and the scan window in its coordinates.
    void setView(const QSizeF& viewSize, const QRectF& scanWindow);
    void read(const QVideoFrame& frame);
    // Frames handed to a worker so far.
    int decodesStarted() const { return m_decodesStarted; }
    bool busy() const { return m_decoding.isRunning(); }

signals:
    // A code with text was read inside the scan window.
    void detected(const QString& text);

private:
    QSizeF m_viewSize;
    QRectF m_scanWindow;
    QFutureWatcher<QString> m_decoding;
    QElapsedTimer m_sinceDecodeStart;
    int m_decodesStarted = 0;
};

}  // namespace corvanta
