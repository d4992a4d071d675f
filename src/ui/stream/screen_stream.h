#pragma once

#include <QtQml/qqmlregistration.h>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include "core/app_store.h"

namespace corvanta {

class LatestFrameDecoder;
namespace remote {
class MjpegStreamClient;
}
namespace net {
class PhoneLink;
}

// The phone's side of the computer's screen stream, for the screen viewer: takes the frames from the
// secure link, or on the plain link finds where the stream is and reads it; shows the newest decoded
// frame, counts the frames shown each second, and sends the
// viewer's clicks. Reading starts once the store is set and the computer has announced a stream.
// Every failure ends in `failed` with `errorText`; nothing retries by itself.
class ScreenStream : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(corvanta::AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool connecting READ connecting NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    // The newest decoded frame; null until one is decoded, and again after a reconnect.
    Q_PROPERTY(QImage image READ image NOTIFY imageChanged)
    Q_PROPERTY(bool hasFrame READ hasFrame NOTIFY imageChanged)
    // Frames shown during the last whole second.
    Q_PROPERTY(int fps READ fps NOTIFY fpsChanged)
    // Frames read from the stream and frames shown, since the view opened.
    Q_PROPERTY(int framesReceived READ framesReceived NOTIFY framesReceivedChanged)
    Q_PROPERTY(int framesShown READ framesShown NOTIFY imageChanged)
    // Device pixels the picture is shown across, zoom included; frames are decoded no larger than
    // needed for it. 0 (the default) decodes them at full size.
    Q_PROPERTY(int displayWidth READ displayWidth WRITE setDisplayWidth NOTIFY displayWidthChanged)

public:
    static constexpr int kReconnectDelayMs = 800;

    explicit ScreenStream(QObject* parent = nullptr);
    ~ScreenStream() override;

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    bool connecting() const { return m_connecting; }
    bool failed() const { return m_failed; }
    QString errorText() const { return m_errorText; }
    QImage image() const { return m_image; }
    bool hasFrame() const { return !m_image.isNull(); }
    int fps() const { return m_fps; }
    int framesReceived() const { return int(m_framesReceived); }
    int framesShown() const { return int(m_framesShown); }
    int displayWidth() const { return m_displayWidth; }
    void setDisplayWidth(int pixels);

    // Drops the connection, asks the computer for its stream again and reads it once it is announced,
    // or after a short wait at the port last known.
    Q_INVOKABLE void reconnect();
    // Clicks at (x, y) of a picture of width × height: the computer clicks at that fraction of its
    // display, each clamped to 0 … 1. Button 0 is left, 1 right.
    Q_INVOKABLE void sendClick(qreal x, qreal y, qreal width, qreal height, int button);
    // The computer stops sharing (for every phone); reading stops here.
    Q_INVOKABLE void stopSharing();

signals:
    void storeChanged();
    void stateChanged();
    void imageChanged();
    void fpsChanged();
    void framesReceivedChanged();
    void displayWidthChanged();

private:
    void onStoreChange();
    void startStream();
    void closeStream();
    void fail(const QString& errorText);
    void onResponded(int status);
    void onFrame(const QByteArray& frame);
    void onLinkFrame(const QByteArray& frame);
    void onDecoded(const QImage& picture);
    void tick();
    std::optional<QString> computerHost() const;
    net::PhoneLink* link() const;

    QPointer<AppStore> m_store;
    remote::MjpegStreamClient* m_client;
    LatestFrameDecoder* m_decoder;
    QTimer m_fpsTimer;
    QTimer m_reconnectTimer;
    bool m_streamOpen = false;  // a connection exists, or frames are asked for on the link
    // The secure link the frames come on while watching there; none while reading the stream port.
    QPointer<net::PhoneLink> m_watchedLink;
    QMetaObject::Connection m_linkFrames;
    bool m_connecting = true;
    bool m_failed = false;
    QString m_errorText;
    QImage m_image;
    int m_fps = 0;
    int m_displayWidth = 0;
    int m_framesThisSecond = 0;
    qint64 m_framesReceived = 0;
    qint64 m_framesShown = 0;
    bool m_discardDecoding = false;  // the decode under way began before a reconnect
};

}  // namespace corvanta
