#include "local_peer.h"

#include <QFile>
#include <QLocalSocket>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace corvanta {

bool peerIsThisUser(const QLocalSocket& socket) {
#if defined(Q_OS_LINUX)
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) ==
               0 &&
           credentials.uid == ::geteuid();
#elif defined(Q_OS_UNIX)
    uid_t user = 0;
    gid_t group = 0;
    return ::getpeereid(int(socket.socketDescriptor()), &user, &group) == 0 && user == ::geteuid();
#else
    Q_UNUSED(socket);
    return true;
#endif
}

#ifdef Q_OS_UNIX
bool socketFileIsThisUsers(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISSOCK(info.st_mode) &&
           info.st_uid == ::geteuid();
}
#endif

}  // namespace corvanta
