#pragma once

#include <functional>
#include <memory>

#include <QLockFile>
#include <QString>

class QLocalServer;

namespace corvanta {

// One running copy of a role per user and state file: a lock file beside the preferences, and a
// local socket through which a second start hands its request to the running copy and ends. Two
// copies would write the same preferences file (and two companions fight over the network port).
// A request is one line: a pairing link for the phone role, or empty to bring the window forward.
class SingleInstance {
public:
    using Receiver = std::function<void(const QString& request)>;

    // `lockPath` is the lock file; the socket's name is made from it, so a test with its own
    // configuration folder does not meet the user's running copy.
    explicit SingleInstance(const QString& lockPath);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process is now the running copy; then `receiver` gets what later starts hand
    // over. False when another copy holds the lock.
    bool acquire(Receiver receiver);
    // Hands a request to the running copy; false when it could not be reached.
    bool handOver(const QString& request) const;

    const QString& serverName() const { return m_serverName; }

    static constexpr int kMaxRequestBytes = 4096;

private:
    QString m_serverName;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
};

}  // namespace corvanta
