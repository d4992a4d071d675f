#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace corvanta {

// Turns SIGTERM, SIGINT and SIGHUP into a call on the event loop (no-op where there are no such signals).
class ShutdownSignals {
public:
    explicit ShutdownSignals(std::function<void()> onSignal);
    ~ShutdownSignals();
    ShutdownSignals(const ShutdownSignals&) = delete;
    ShutdownSignals& operator=(const ShutdownSignals&) = delete;

private:
    std::function<void()> m_onSignal;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace corvanta
