#include "screen_share.h"

#include <QDebug>
#include <QPointer>

#include "core/app_store.h"
#include "net/msg.h"
#include "screen_capture_service.h"

using namespace Qt::StringLiterals;

namespace corvanta::remote {

ScreenShare::ScreenShare(AppStore& store, ScreenCaptureService& capture, Broadcast broadcast, QObject* parent)
    : QObject(parent), m_store(store), m_capture(capture), m_broadcast(std::move(broadcast)) {
    // The service has already stopped itself and logged why; the phones must not keep waiting.
    connect(&m_capture, &ScreenCaptureService::captureLost, this, [this](const QString& reason) {
        if (!m_store.session().isScreenSharing) return;
        m_store.session().isScreenSharing = false;
        if (m_broadcast) m_broadcast(net::Msg::screenShareStopped(u"Screen sharing stopped: "_s + reason));
        m_store.notifyListeners();
    });
    // A display resized or rearranged under a running share: the phones learn the picture's new size
    // (their taps are fractions of it), and the display list is read again for the pointer's mapping.
    connect(&m_capture, &ScreenCaptureService::pictureResized, this, [this](const CaptureInfo& info) {
        if (!m_store.session().isScreenSharing) return;
        if (m_broadcast) m_broadcast(net::Msg::screenShareStarted(info.port, info.width, info.height));
        refreshDisplays();
    });
    connect(&m_capture, &ScreenCaptureService::viewerCountChanged, this, [this](int count) {
        m_store.session().screenViewers = count;
        m_store.notifyListeners();
    });
}

QCoro::Task<> ScreenShare::startScreenShare() {
    QPointer<ScreenShare> self(this);
    CaptureInfo info;
    try {
        info = co_await m_capture.startCapture(m_store.session().selectedDisplayId);
    } catch (const ScreenCaptureException& error) {
        qWarning().noquote() << u"ScreenShare start failed: "_s + error.text();
        // A phone that asked waits for an answer; a failed start is one.
        if (self && m_broadcast) m_broadcast(net::Msg::screenShareStopped(error.message()));
        throw;
    }
    if (!self) co_return;
    m_store.session().isScreenSharing = true;
    if (m_broadcast) m_broadcast(net::Msg::screenShareStarted(info.port, info.width, info.height));
    m_store.notifyListeners();
}

QCoro::Task<> ScreenShare::stopScreenShare() {
    QPointer<ScreenShare> self(this);
    co_await m_capture.stopCapture();
    if (!self) co_return;
    m_store.session().isScreenSharing = false;
    if (m_broadcast) m_broadcast(net::Msg::screenShareStopped());
    m_store.notifyListeners();
}

QCoro::Task<> ScreenShare::toggleScreenShare() {
    if (m_store.session().isScreenSharing) {
        co_await stopScreenShare();
    } else {
        co_await startScreenShare();
    }
}

QCoro::Task<> ScreenShare::setSelectedDisplay(int displayId) {
    QPointer<ScreenShare> self(this);
    m_store.rememberSelectedDisplay(displayId);
    if (!m_store.session().isScreenSharing) co_return;
    co_await stopScreenShare();
    if (!self) co_return;
    co_await startScreenShare();
}

QCoro::Task<> ScreenShare::refreshDisplays() {
    QPointer<ScreenShare> self(this);
    const QList<QJsonObject> displays = co_await m_capture.getDisplays();
    if (!self) co_return;
    SessionState& session = m_store.session();
    session.displays = displays;
    if (!session.selectedDisplayId && !displays.isEmpty()) {
        const QJsonValue id = displays.first().value("id"_L1);
        if (id.isDouble()) {
            session.selectedDisplayId = id.toInt();
        } else {
            qWarning().noquote() << u"Failed to fetch displays: "_s +
                                        u"the first display has no numeric id"_s;
        }
    }
    m_store.notifyListeners();
}

QCoro::Task<> ScreenShare::handleRequest(bool start) {
    try {
        if (start) {
            co_await startScreenShare();
        } else {
            co_await stopScreenShare();
        }
    } catch (const ScreenCaptureException&) {
        // Already logged; the phone learns nothing and may ask again.
    }
}

}  // namespace corvanta::remote
