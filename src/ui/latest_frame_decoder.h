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
class LatestFrameDecoder : public QObject {
    Q_OBJECT

public:
    explicit LatestFrameDecoder(QObject* parent = nullptr);
    ~LatestFrameDecoder() override;

    void decode(const QByteArray& jpeg);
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
    qint64 m_dropped = 0;
};

}  // namespace corvanta
