#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "instance_lock.h"
#include "user_runtime_folder.h"

class QLocalServer;

namespace corvanta {

// One running copy of a role per user and state file: a lock file, and a local socket through which
// a second start hands its request to the running copy and ends. Two copies would write the same
// preferences file (and two companions fight over the network port). A request is one line: a
// pairing link for the phone role, or empty to bring the window forward. Both live in a folder only
// this user may enter, and each end of the socket checks that the other is this user.
class SingleInstance {
public:
    using Receiver = std::function<void(const QString& request)>;

    // `stateFile` is the preferences file the running copy guards: the lock and the socket are named
    // after it, so a test with its own configuration folder does not meet the user's running copy.
    explicit SingleInstance(const QString& stateFile, const QString& folder = userRuntimeFolder());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process is now the running copy; then `receiver` gets what later starts hand
    // over. False when another copy holds the lock. Without a private folder the copy runs alone,
    // unreachable by later starts.
    bool acquire(Receiver receiver);
    // Hands a request to the running copy; false when it could not be reached, or when the socket
    // or the program behind it is another user's.
    bool handOver(const QString& request) const;

    QString lockPath() const;
    // The socket's full path.
    const QString& serverName() const { return m_serverName; }

    static constexpr int kMaxRequestBytes = 4096;

private:
    bool m_hasFolder;
    QString m_serverName;
    InstanceLock m_lock;
    std::unique_ptr<QLocalServer> m_server;
};

}  // namespace corvanta
