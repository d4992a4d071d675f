#include "single_instance.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include "local_peer.h"

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

constexpr int kHandOverTimeoutMs = 2000;

// "<folder>/corvanta-phone-<hash of the state file's path>"
QString basePathFor(const QString& stateFile, const QString& folder) {
    const QFileInfo state(stateFile);
    const QByteArray digest =
        QCryptographicHash::hash(state.absoluteFilePath().toUtf8(), QCryptographicHash::Sha256);
    return folder + u'/' + state.completeBaseName() + u'-' + QString::fromLatin1(digest.toHex().left(16));
}

}  // namespace

// On Windows the socket is a named pipe, which has no folder: the state file lies in the user's own
// profile, so the name made from its path is the user's own.
SingleInstance::SingleInstance(const QString& stateFile, const QString& folder)
    : m_hasFolder(!folder.isEmpty()),
#ifdef Q_OS_WIN
      m_serverName(QFileInfo(basePathFor(stateFile, folder)).fileName()),
#else
      m_serverName(basePathFor(stateFile, folder) + u".socket"_s),
#endif
      m_lock(basePathFor(stateFile, folder) + u".lock"_s) {
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::lockPath() const {
    return m_lock.path();
}

bool SingleInstance::acquire(Receiver receiver) {
    if (!m_hasFolder) {
        qWarning().noquote() << u"Later starts cannot reach this copy: no private folder for its socket"_s;
        return true;
    }
    if (!m_lock.tryLock()) return false;

    m_server = std::make_unique<QLocalServer>();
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
                if (!peerIsThisUser(*socket)) {
                    qWarning().noquote() << u"Refused a request from another user's program"_s;
                    socket->abort();
                    socket->deleteLater();
                    continue;
                }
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
    if (!m_hasFolder) return false;
#ifndef Q_OS_WIN
    if (!QFileInfo::exists(m_serverName)) return false;  // no copy runs
    if (!socketFileIsThisUsers(m_serverName)) {
        qWarning().noquote() << u"Not handing over: the running copy's socket belongs to another user"_s;
        return false;
    }
#endif
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(kHandOverTimeoutMs)) return false;
    if (!peerIsThisUser(socket)) {
        qWarning().noquote() << u"Not handing over: the running copy's socket is held by another user"_s;
        return false;
    }
    socket.write(request.toUtf8().left(kMaxRequestBytes) + '\n');
    const bool sent = socket.waitForBytesWritten(kHandOverTimeoutMs);
    socket.waitForDisconnected(kHandOverTimeoutMs);
    return sent;
}

}  // namespace corvanta
