#pragma once

#include <QObject>
#include <QStringList>

#include "support/local_http_server.h"

namespace corvanta::test {

// The GIF service on loopback: answers trending and search in the shape the real service uses,
// with media addresses on the same server (previews are small PNGs, full sizes tiny GIFs).
class GifServiceFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString baseUrl READ baseUrl CONSTANT)
    // "ok", "serverError" (every API call answers 500) or "refused" (401, a bad key).
    Q_PROPERTY(QString mode MEMBER m_mode NOTIFY modeChanged)
    Q_PROPERTY(QStringList requests READ requests NOTIFY requestsChanged)

public:
    explicit GifServiceFixture(QObject* parent = nullptr);

    QString baseUrl() const { return m_server.url(); }
    QStringList requests() const { return m_requests; }
    Q_INVOKABLE QString mediaUrl(const QString& name) const {
        return m_server.url(QStringLiteral("/media/") + name);
    }

signals:
    void modeChanged();
    void requestsChanged();

private:
    testing::LocalHttpServer::Response answer(const testing::LocalHttpServer::Request& request);

    testing::LocalHttpServer m_server;
    QString m_mode = QStringLiteral("ok");
    QStringList m_requests;
};

}  // namespace corvanta::test
