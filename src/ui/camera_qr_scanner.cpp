#include "camera_qr_scanner.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtConcurrent/QtConcurrentRun>

#include "qr_decoder.h"

namespace corvanta {

namespace {

// The back camera where the device says which one that is, else the system's default.
QCameraDevice scanningCamera() {
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    for (const QCameraDevice& camera : cameras) {
        if (camera.position() == QCameraDevice::BackFace) return camera;
    }
    return QMediaDevices::defaultVideoInput();
}

}  // namespace

CameraQrScanner::CameraQrScanner(QObject* parent)
    : QObject(parent), m_available(!QMediaDevices::videoInputs().isEmpty()) {
    connect(&m_decoding, &QFutureWatcher<QString>::finished, this, [this] {
        const QString text = m_decoding.result();
        if (m_active && !text.isEmpty()) emit detected(text);
    });
}

CameraQrScanner::~CameraQrScanner() {
    stopCamera();
    m_decoding.waitForFinished();
}

void CameraQrScanner::setActive(bool active) {
    if (m_active == active) return;
    m_active = active;
    if (m_active) {
        startCamera();
    } else {
        stopCamera();
    }
    emit activeChanged();
}

void CameraQrScanner::setVideoOutput(QQuickItem* output) {
    if (m_videoOutput == output) return;
    m_videoOutput = output;
    if (m_session) m_session->setVideoOutput(output);
    emit videoOutputChanged();
}

void CameraQrScanner::setScanWindow(const QRectF& window) {
    if (m_scanWindow == window) return;
    m_scanWindow = window;
    emit scanWindowChanged();
}

void CameraQrScanner::startCamera() {
    if (!m_available || m_camera) return;
    m_camera = std::make_unique<QCamera>(scanningCamera());
    m_session = std::make_unique<QMediaCaptureSession>();
    m_session->setCamera(m_camera.get());
    if (m_videoOutput) m_session->setVideoOutput(m_videoOutput.data());
    connect(m_camera.get(), &QCamera::errorOccurred, this,
            [this](QCamera::Error, const QString& text) { setErrorString(text); });
    if (QVideoSink* sink = m_session->videoSink())
        connect(sink, &QVideoSink::videoFrameChanged, this, &CameraQrScanner::onFrame);
    m_sinceDecodeStart.invalidate();
    setErrorString({});
    m_camera->start();
}

void CameraQrScanner::stopCamera() {
    if (!m_camera) return;
    m_camera->stop();
    m_session.reset();
    m_camera.reset();
}

void CameraQrScanner::onFrame(const QVideoFrame& frame) {
    if (!m_active || m_decoding.isRunning()) return;
    if (m_sinceDecodeStart.isValid() && m_sinceDecodeStart.elapsed() < kDecodeIntervalMs) return;
    m_sinceDecodeStart.start();
    const QSizeF view = m_videoOutput ? m_videoOutput->size() : QSizeF();
    const QRect region = frameRegionFor(frame.size(), view, m_scanWindow);
    // The conversion stays here, where the frame's memory belongs; the worker only reads pixels.
    const QImage picture = frame.toImage().copy(region);
    if (picture.isNull()) return;
    m_decoding.setFuture(QtConcurrent::run([picture] { return decodeQrText(picture); }));
}

void CameraQrScanner::setErrorString(const QString& text) {
    if (m_errorString == text) return;
    m_errorString = text;
    emit errorStringChanged();
}

}  // namespace corvanta
