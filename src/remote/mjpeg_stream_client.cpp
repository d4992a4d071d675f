#include "mjpeg_stream_client.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace corvanta::remote {

MjpegStreamClient::MjpegStreamClient(Options options, QObject* parent)
    : QObject(parent),
      m_options(options),
      m_network(new QNetworkAccessManager(this)),
      m_connectTimer(new QTimer(this)),
      m_reader(options.limits) {
    // The stream lies on the local network; a proxy from the environment has no business with it.
    m_network->setProxy(QNetworkProxy::NoProxy);
    m_connectTimer->setSingleShot(true);
    connect(m_connectTimer, &QTimer::timeout, this, [this] {
        if (!m_reply || m_responded) return;
        m_timedOut = true;
        m_reply->abort();
    });
}

MjpegStreamClient::~MjpegStreamClient() {
    close();
}

void MjpegStreamClient::open(const QUrl& url) {
    close();
    m_reader = MjpegBodyReader(m_options.limits);
    m_responded = m_timedOut = m_gotData = false;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &MjpegStreamClient::onHead);
    connect(m_reply, &QNetworkReply::readyRead, this, &MjpegStreamClient::onData);
    connect(m_reply, &QNetworkReply::finished, this, &MjpegStreamClient::onFinished);
    m_connectTimer->start(m_options.connectTimeout);
}

void MjpegStreamClient::close() {
    m_connectTimer->stop();
    if (!m_reply) return;
    QNetworkReply* reply = std::exchange(m_reply, nullptr);
    disconnect(reply, nullptr, this, nullptr);
    // Not from inside the reply's own signal, which the network code does not expect; nothing of it
    // reaches this client any more.
    QTimer::singleShot(0, reply, [reply] {
        reply->abort();
        reply->deleteLater();
    });
}

void MjpegStreamClient::onHead() {
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (m_responded || !status.isValid()) return;
    m_responded = true;
    m_connectTimer->stop();
    emit responded(status.toInt());  // may close the request
}

void MjpegStreamClient::onData() {
    if (!m_responded) onHead();
    if (!m_reply) return;
    const QByteArray chunk = m_reply->readAll();
    if (chunk.isEmpty()) return;
    if (!std::exchange(m_gotData, true)) emit firstChunk(chunk.size());
    const QPointer<MjpegStreamClient> self(this);
    for (const QByteArray& frame : m_reader.append(chunk)) {
        emit frameReceived(frame);
        if (!self || !m_reply) return;  // the listener closed the request
    }
}

void MjpegStreamClient::onFinished() {
    if (!m_responded && m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) onHead();
    if (!m_reply) return;
    if (m_reply->isOpen()) onData();
    if (!m_reply) return;
    QNetworkReply* reply = std::exchange(m_reply, nullptr);
    m_connectTimer->stop();
    reply->deleteLater();
    const QNetworkReply::NetworkError error = reply->error();
    if (!m_responded) {
        // Said with the address tried, so a stale port shows.
        const QUrl url = reply->url();
        const QString address = u" ("_s + url.host() + u':' + QString::number(url.port()) + u')';
        emit connectFailed((m_timedOut ? u"Connection timed out"_s : reply->errorString()) + address);
    } else if (error == QNetworkReply::NoError || error == QNetworkReply::RemoteHostClosedError) {
        // A stream has no last frame: a server that closes the connection has simply ended it.
        emit ended();
    } else {
        emit streamFailed(reply->errorString());
    }
}

}  // namespace corvanta::remote
