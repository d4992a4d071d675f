#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>

#include <memory>

#include "frame_qr_reader.h"

class QCamera;
class QMediaCaptureSession;

namespace corvanta {

// Reads QR codes from the device's camera while active: the camera's picture goes to
// `videoOutput` (a VideoOutput filling its view, scaled to cover), and FrameQrReader decodes the
// part of the frames under `scanWindow` (in the view's coordinates), off the event loop.
class CameraQrScanner : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool available READ available CONSTANT)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QQuickItem* videoOutput READ videoOutput WRITE setVideoOutput NOTIFY videoOutputChanged)
    Q_PROPERTY(QRectF scanWindow READ scanWindow WRITE setScanWindow NOTIFY scanWindowChanged)
    Q_PROPERTY(QString errorString READ errorString NOTIFY errorStringChanged)

public:
    explicit CameraQrScanner(QObject* parent = nullptr);
    ~CameraQrScanner() override;

    // The device has a camera at all.
    bool available() const { return m_available; }
    bool active() const { return m_active; }
    void setActive(bool active);
    QQuickItem* videoOutput() const { return m_videoOutput; }
    void setVideoOutput(QQuickItem* output);
    QRectF scanWindow() const { return m_scanWindow; }
    void setScanWindow(const QRectF& window);
    // Why the camera does not run (refused, busy); empty while it runs or is off.
    QString errorString() const { return m_errorString; }

signals:
    void activeChanged();
    void videoOutputChanged();
    void scanWindowChanged();
    void errorStringChanged();
    // A QR code with text was read inside the scan window.
    void detected(const QString& text);

private:
    void startCamera();
    void stopCamera();
    // The session's sink changes with the view the picture goes to.
    void listenToFrames();
    void setErrorString(const QString& text);

    const bool m_available;
    bool m_active = false;
    QPointer<QQuickItem> m_videoOutput;
    QRectF m_scanWindow;
    QString m_errorString;
    std::unique_ptr<QCamera> m_camera;
    std::unique_ptr<QMediaCaptureSession> m_session;
    QMetaObject::Connection m_frames;
    FrameQrReader m_reader;
};

}  // namespace corvanta
