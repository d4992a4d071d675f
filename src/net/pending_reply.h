#pragma once

#include <chrono>
#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

#include <QObject>
#include <QTimer>

namespace corvanta::net {

// One awaited answer of the link: it is answered at most once, or given up when its time limit
// passes. The waiter holds it by shared pointer, so it outlives the map it was registered in and
// the client that registered it; a time-out therefore always resumes the waiter.
template <typename T>
class PendingReply {
public:
    PendingReply() : m_timer(new QTimer) {
        m_timer->setSingleShot(true);
        // A coarse timer may end a 12-second wait more than half a second early or late.
        m_timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_timer, &QTimer::timeout, m_timer, [this] {
            m_timingOut = true;
            wake();
        });
    }
    ~PendingReply() {
        if (!m_timingOut) {
            // The usual end, an answer: deleting at once spares the event loop a posted deletion
            // (a wake-up and one more pass) on every request.
            delete m_timer;
            return;
        }
        // The timer's own time-out may be resuming the waiter right now.
        m_timer->disconnect();
        m_timer->deleteLater();
    }
    PendingReply(const PendingReply&) = delete;
    PendingReply& operator=(const PendingReply&) = delete;

    // Stores the answer and resumes the waiter; an answer after the first or after the time-out is
    // ignored.
    void answer(T value) {
        if (m_value || m_expired) return;
        m_value = std::move(value);
        wake();
    }

    Qt::TimerType timerType() const { return m_timer->timerType(); }

    // A waiter still waiting now waits `limit` from now instead.
    void extend(std::chrono::milliseconds limit) {
        if (m_waiter && !m_value && !m_expired) m_timer->start(limit);
    }

    // co_await reply.wait(limit): the answer, or none when the limit passed first.
    auto wait(std::chrono::milliseconds limit) { return Awaiter{this, limit}; }

private:
    struct Awaiter {
        PendingReply* reply;
        std::chrono::milliseconds limit;
        bool await_ready() const noexcept { return reply->m_value.has_value() || reply->m_expired; }
        void await_suspend(std::coroutine_handle<> waiter) {
            reply->m_waiter = waiter;
            reply->m_timer->start(limit);
        }
        std::optional<T> await_resume() { return reply->m_value; }
    };

    void wake() {
        m_timer->stop();
        if (!m_value) m_expired = true;
        // The resumed waiter may drop the last reference to this object: touch nothing afterwards.
        if (auto waiter = std::exchange(m_waiter, {})) waiter.resume();
    }

    QTimer* m_timer;
    std::optional<T> m_value;
    bool m_expired = false;
    bool m_timingOut = false;  // set from the timer's time-out, which may be on the stack
    std::coroutine_handle<> m_waiter;
};

template <typename T>
using PendingReplyPtr = std::shared_ptr<PendingReply<T>>;

}  // namespace corvanta::net
