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

constexpr int kAskTimeoutMs = 2000;
const QByteArray kShowRequest = "show\n";

QString serverNameFor(const QString& lockPath) {
    const QByteArray digest =
        QCryptographicHash::hash(QFileInfo(lockPath).absoluteFilePath().toUtf8(), QCryptographicHash::Sha256);
    return u"corvanta-"_s + QString::fromLatin1(digest.toHex().left(24));
}

}  // namespace

SingleInstance::SingleInstance(const QString& lockPath)
    : m_serverName(serverNameFor(lockPath)), m_lock(lockPath) {
    m_lock.setStaleLockTime(0);  // a lock left by a crashed companion is detected by its process id
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire(std::function<void()> onShowRequest) {
    QDir().mkpath(QFileInfo(m_lock.fileName()).absolutePath());
    if (!m_lock.tryLock(0)) return false;

    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(m_serverName);  // left behind by a companion that crashed
    if (!m_server->listen(m_serverName)) {
        qWarning().noquote() << u"Another start cannot reach this companion: "_s + m_server->errorString();
        return true;
    }
    QObject::connect(
        m_server.get(), &QLocalServer::newConnection, m_server.get(),
        [server = m_server.get(), onShowRequest = std::move(onShowRequest)] {
            while (QLocalSocket* socket = server->nextPendingConnection()) {
                QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, onShowRequest] {
                    if (socket->readAll().startsWith(kShowRequest.trimmed())) onShowRequest();
                    socket->disconnectFromServer();
                });
            }
        });
    return true;
}

bool SingleInstance::askRunningToShow() const {
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(kAskTimeoutMs)) return false;
    socket.write(kShowRequest);
    const bool sent = socket.waitForBytesWritten(kAskTimeoutMs);
    socket.waitForDisconnected(kAskTimeoutMs);
    return sent;
}

}  // namespace corvanta
