#pragma once

#include <functional>
#include <memory>

#include <QLockFile>
#include <QString>

class QLocalServer;

namespace corvanta {

// Lets one companion run per user: a lock file beside the preferences, and a local socket through
// which a second start asks the running one to show its window. Two companions would write the same
// preferences file and fight over the network port.
class SingleInstance {
public:
    // `lockPath` is the lock file; the socket's name is made from it, so a test with its own
    // configuration folder does not meet the user's companion.
    explicit SingleInstance(const QString& lockPath);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process is now the one companion; then `onShowRequest` runs whenever another
    // start asks for the window.
    bool acquire(std::function<void()> onShowRequest);
    // Asks the running companion to show its window; false when it could not be reached.
    bool askRunningToShow() const;

private:
    QString m_serverName;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
};

}  // namespace corvanta
