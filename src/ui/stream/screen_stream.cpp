#include "screen_stream.h"

#include <algorithm>

#include <QDebug>
#include <QUrl>

#include "latest_frame_decoder.h"
#include "net/msg.h"
#include "net/phone_link.h"
#include "remote/mjpeg_stream_client.h"

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

void log(const QString& text) {
    qDebug().noquote() << u"ScreenShareView: "_s + text;
}

qreal fraction(qreal at, qreal extent) {
    return extent > 0 ? std::clamp(at / extent, 0.0, 1.0) : 0.0;
}

}  // namespace

ScreenStream::ScreenStream(QObject* parent)
    : QObject(parent),
      m_client(new remote::MjpegStreamClient(this)),
      m_decoder(new LatestFrameDecoder(this)) {
    connect(m_client, &remote::MjpegStreamClient::responded, this, &ScreenStream::onResponded);
    connect(m_client, &remote::MjpegStreamClient::firstChunk, this, [](qsizetype bytes) {
        log(u"Got first stream chunk: "_s + QString::number(bytes) + u" bytes"_s);
    });
    connect(m_client, &remote::MjpegStreamClient::frameReceived, this, &ScreenStream::onFrame);
    connect(m_client, &remote::MjpegStreamClient::connectFailed, this, [this](const QString& error) {
        log(u"Connection failed: "_s + error);
        closeStream();
        fail(u"Cannot connect: "_s + error);
    });
    connect(m_client, &remote::MjpegStreamClient::streamFailed, this, [this](const QString& error) {
        log(u"Stream error: "_s + error);
        closeStream();
        fail(u"Stream error: "_s + error);
    });
    connect(m_client, &remote::MjpegStreamClient::ended, this, [this] {
        log(u"Stream closed by server"_s);
        closeStream();
        if (!m_failed) fail(u"Stream ended."_s);
    });
    connect(m_decoder, &LatestFrameDecoder::decoded, this, &ScreenStream::onDecoded);
    connect(m_decoder, &LatestFrameDecoder::unreadable, this, [this] { m_discardDecoding = false; });

    m_fpsTimer.setInterval(1000);
    connect(&m_fpsTimer, &QTimer::timeout, this, &ScreenStream::tick);
    m_reconnectTimer.setSingleShot(true);
    m_reconnectTimer.setInterval(kReconnectDelayMs);
    connect(&m_reconnectTimer, &QTimer::timeout, this, [this] {
        if (!m_streamOpen) startStream();
    });
}

ScreenStream::~ScreenStream() {
    closeStream();
}

void ScreenStream::setStore(AppStore* store) {
    if (m_store == store) return;
    if (m_store) disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    emit storeChanged();
    if (!m_store) return;
    connect(m_store, &AppStore::stateChanged, this, &ScreenStream::onStoreChange);
    m_fpsTimer.start();
    if (m_store->session().remoteScreenShareActive) startStream();
}

// This is how the view connects once the computer's announcement arrives. Frames on the link end with
// the share or the link, as the stream port's response would.
void ScreenStream::onStoreChange() {
    if (m_watchedLink && m_streamOpen &&
        (!m_store->session().remoteScreenShareActive || !m_watchedLink->carriesScreenFrames())) {
        log(u"Stream closed by server"_s);
        closeStream();
        if (!m_failed) fail(u"Stream ended."_s);
        return;
    }
    if (m_connecting && !m_failed && !m_streamOpen && m_store->session().remoteScreenShareActive)
        startStream();
}

net::PhoneLink* ScreenStream::link() const {
    return m_store ? dynamic_cast<net::PhoneLink*>(m_store->services()) : nullptr;
}

// With a link, only the address its open connection reached: a beacon may come from anyone. A store
// without one (a bench, a test) names the computer in its session.
std::optional<QString> ScreenStream::computerHost() const {
    if (const net::PhoneLink* phoneLink = link()) return phoneLink->connectedHost();
    const SessionState& session = m_store->session();
    if (session.localIp && !session.localIp->isEmpty()) return session.localIp;
    if (session.foundMac && !session.foundMac->host.isEmpty()) return session.foundMac->host;
    return std::nullopt;
}

void ScreenStream::startStream() {
    if (!m_store || m_streamOpen) return;
    m_reconnectTimer.stop();
    if (net::PhoneLink* phoneLink = link(); phoneLink && phoneLink->carriesScreenFrames()) {
        log(u"Watching on the secure link"_s);
        m_streamOpen = true;
        m_watchedLink = phoneLink;
        m_linkFrames = connect(phoneLink, &net::PhoneLink::screenFrameReceived, this, &ScreenStream::onLinkFrame);
        phoneLink->watchScreen(true);
        return;
    }
    const std::optional<QString> host = computerHost();
    if (!host) {
        fail(u"PC/Mac IP not found."_s);
        return;
    }
    QUrl url;
    url.setScheme(u"http"_s);
    url.setHost(*host);
    url.setPort(m_store->session().screenSharePort);
    url.setPath(u"/stream"_s);
    log(u"Connecting to "_s + url.toString());
    m_streamOpen = true;
    m_client->open(url);
}

void ScreenStream::closeStream() {
    if (m_watchedLink) {
        disconnect(m_linkFrames);
        std::exchange(m_watchedLink, nullptr)->watchScreen(false);
    }
    m_streamOpen = false;
    m_client->close();
    m_decoder->clear();
}

void ScreenStream::fail(const QString& errorText) {
    m_connecting = false;
    m_failed = true;
    m_errorText = errorText;
    emit stateChanged();
}

void ScreenStream::onResponded(int status) {
    log(u"Response status: "_s + QString::number(status));
    if (status != 200) {
        closeStream();
        fail(u"Server error "_s + QString::number(status));
        return;
    }
    m_connecting = false;
    emit stateChanged();
}

void ScreenStream::onFrame(const QByteArray& frame) {
    ++m_framesReceived;
    if (m_framesReceived == 2 || m_framesReceived % 60 == 0) {
        log(u"Decoded frame #"_s + QString::number(m_framesReceived) + u" ("_s +
            QString::number(frame.size()) + u" bytes)"_s);
    }
    emit framesReceivedChanged();
    m_decoder->decode(frame);
}

void ScreenStream::onLinkFrame(const QByteArray& frame) {
    if (m_connecting) {
        m_connecting = false;
        emit stateChanged();
    }
    onFrame(frame);
}

void ScreenStream::onDecoded(const QImage& picture) {
    if (std::exchange(m_discardDecoding, false) || !m_streamOpen) return;
    m_image = picture;
    ++m_framesShown;
    ++m_framesThisSecond;
    emit imageChanged();
}

void ScreenStream::setDisplayWidth(int pixels) {
    if (pixels == m_displayWidth) return;
    m_displayWidth = pixels;
    m_decoder->setTargetWidth(pixels);
    emit displayWidthChanged();
}

void ScreenStream::tick() {
    const int shown = std::exchange(m_framesThisSecond, 0);
    if (shown == m_fps) return;
    m_fps = shown;
    emit fpsChanged();
}

void ScreenStream::reconnect() {
    closeStream();
    m_discardDecoding = m_decoder->busy();
    m_connecting = true;
    m_failed = false;
    m_errorText.clear();
    m_image = QImage();
    emit stateChanged();
    emit imageChanged();
    if (net::PhoneLink* phoneLink = link()) phoneLink->requestScreenShare();
    m_reconnectTimer.start();
}

void ScreenStream::sendClick(qreal x, qreal y, qreal width, qreal height, int button) {
    if (net::PhoneLink* phoneLink = link())
        phoneLink->requestRemoteInput(net::Msg::remoteClick(button, fraction(x, width), fraction(y, height)));
}

void ScreenStream::stopSharing() {
    closeStream();
    m_reconnectTimer.stop();
    if (net::PhoneLink* phoneLink = link()) phoneLink->stopPhoneScreenShare();
}

}  // namespace corvanta
