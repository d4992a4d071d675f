#pragma once

#include <QString>

class QLocalSocket;

namespace corvanta {

// Both ends of the hand-over socket make sure the other end is this user: a pairing link with its
// code must never reach another user's program, and another user must not hand this one requests.
// On Windows the pipe's access list admits this user alone, and a pipe has no file.

// The program at the other end of a connected socket runs as this user.
bool peerIsThisUser(const QLocalSocket& socket);
#ifdef Q_OS_UNIX
// The socket file at `path` belongs to this user.
bool socketFileIsThisUsers(const QString& path);
#endif

}  // namespace corvanta
