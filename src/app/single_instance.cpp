#include "single_instance.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

constexpr int kHandOverTimeoutMs = 2000;

QString serverNameFor(const QString& lockPath) {
    const QByteArray digest =
        QCryptographicHash::hash(QFileInfo(lockPath).absoluteFilePath().toUtf8(), QCryptographicHash::Sha256);
    return u"corvanta-"_s + QString::fromLatin1(digest.toHex().left(24));
}

}  // namespace

SingleInstance::SingleInstance(const QString& lockPath)
    : m_serverName(serverNameFor(lockPath)), m_lock(lockPath) {
    m_lock.setStaleLockTime(0);  // a lock left by a copy that crashed is detected by its process id
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire(Receiver receiver) {
    QDir().mkpath(QFileInfo(m_lock.fileName()).absolutePath());
    if (!m_lock.tryLock(0)) return false;

    m_server = std::make_unique<QLocalServer>();
    // Only this user's own programs may hand requests over.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(m_serverName);  // left behind by a copy that crashed
    if (!m_server->listen(m_serverName)) {
        qWarning().noquote() << u"Later starts cannot reach this copy: "_s + m_server->errorString();
        return true;
    }
    QObject::connect(
        m_server.get(), &QLocalServer::newConnection, m_server.get(),
        [server = m_server.get(), receiver = std::move(receiver)] {
            while (QLocalSocket* socket = server->nextPendingConnection()) {
                QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, receiver] {
                    if (!socket->canReadLine()) {
                        if (socket->bytesAvailable() > kMaxRequestBytes) socket->abort();  // not one of ours
                        return;
                    }
                    const QString request = QString::fromUtf8(socket->readLine(kMaxRequestBytes + 1)).trimmed();
                    socket->disconnectFromServer();
                    if (receiver) receiver(request);
                });
            }
        });
    return true;
}

bool SingleInstance::handOver(const QString& request) const {
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(kHandOverTimeoutMs)) return false;
    socket.write(request.toUtf8().left(kMaxRequestBytes) + '\n');
    const bool sent = socket.waitForBytesWritten(kHandOverTimeoutMs);
    socket.waitForDisconnected(kHandOverTimeoutMs);
    return sent;
}

}  // namespace corvanta
