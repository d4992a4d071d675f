#pragma once

#include <QByteArray>
#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <QThreadPool>

namespace corvanta {

// Decodes JPEG frames away from the screen's thread, only ever the newest: one frame is decoded at a
// time, and of the frames that arrive meanwhile only the last one waits (the others are dropped), so
// no queue builds up behind a slow decode and what is shown is never older than needed.
//
// A picture shown smaller than it is needs fewer pixels: with a target width, frames are decoded at
// the smallest of 1/1, 1/2, 1/4 or 1/8 of their size that is still at least that wide. The JPEG
// decoder does that scaling inside its inverse transform, which makes such a decode several times
// cheaper than a full one.
class LatestFrameDecoder : public QObject {
    Q_OBJECT

public:
    explicit LatestFrameDecoder(QObject* parent = nullptr);
    ~LatestFrameDecoder() override;

    void decode(const QByteArray& jpeg);
    // Device pixels the picture is shown across; 0 decodes at full size. Applies from the next frame.
    void setTargetWidth(int pixels) { m_targetWidth = qMax(0, pixels); }
    // Forgets the waiting frame; a decode under way still reports.
    void clear();

    bool busy() const { return m_busy; }
    qint64 droppedFrames() const { return m_dropped; }

signals:
    void decoded(const QImage& picture);
    // The bytes did not decode; the picture shown stays as it was.
    void unreadable();

private:
    void start(QByteArray jpeg);
    void onFinished();

    QThreadPool m_pool;
    QFutureWatcher<QImage> m_watcher;
    QByteArray m_waiting;
    bool m_busy = false;
    int m_targetWidth = 0;
    qint64 m_dropped = 0;
};

}  // namespace corvanta
