#include "single_instance.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {
constexpr int kConnectWaitMs = 1000;
}

SingleInstance::SingleInstance(const QString& key, QObject* parent)
    : QObject(parent),
      m_serverName(u"corvanta-phone-"_s +
                   QString::fromLatin1(
                       QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(16))) {
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::forward(const QString& link) const {
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(kConnectWaitMs)) return false;
    socket.write(link.toUtf8().left(kMaxLinkBytes) + '\n');
    socket.waitForBytesWritten(kConnectWaitMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen(Receiver receiver) {
    m_receiver = std::move(receiver);
    m_server = std::make_unique<QLocalServer>();
    // Only this user's own programs may hand over links.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_serverName)) {
        // A socket left behind by a program that crashed: nobody answered forward(), so it is stale.
        QLocalServer::removeServer(m_serverName);
        if (!m_server->listen(m_serverName)) return false;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                if (!socket->canReadLine()) {
                    if (socket->bytesAvailable() > kMaxLinkBytes) socket->abort();  // not one of ours
                    return;
                }
                const QString link = QString::fromUtf8(socket->readLine(kMaxLinkBytes + 1)).trimmed();
                socket->disconnectFromServer();
                if (m_receiver) m_receiver(link);
            });
        }
    });
    return true;
}

}  // namespace corvanta
