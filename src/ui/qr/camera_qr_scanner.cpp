#include "camera_qr_scanner.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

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
    connect(&m_reader, &FrameQrReader::detected, this, [this](const QString& text) {
        if (m_active) emit detected(text);
    });
}

CameraQrScanner::~CameraQrScanner() {
    stopCamera();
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
    if (m_session) {
        m_session->setVideoOutput(output);
        listenToFrames();
    }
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
    listenToFrames();
    setErrorString({});
    m_camera->start();
}

void CameraQrScanner::listenToFrames() {
    if (m_frames) disconnect(m_frames);
    if (QVideoSink* sink = m_session ? m_session->videoSink() : nullptr)
        m_frames = connect(sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            m_reader.setView(m_videoOutput ? m_videoOutput->size() : QSizeF(), m_scanWindow);
            m_reader.read(frame);
        });
}

void CameraQrScanner::stopCamera() {
    if (!m_camera) return;
    m_camera->stop();
    disconnect(m_frames);
    m_session.reset();
    m_camera.reset();
}

void CameraQrScanner::setErrorString(const QString& text) {
    if (m_errorString == text) return;
    m_errorString = text;
    emit errorStringChanged();
}

}  // namespace corvanta
