#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

// Runs the event loop until the condition holds or the time is up; true when it held.
template <typename Condition>
bool waitUntil(Condition condition, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// Runs the event loop for that long.
inline void spin(int ms) {
    waitUntil([] { return false; }, ms);
}

// Runs the event loop for that long, sleeping while nothing happens, so the process's CPU time over
// it is what the work cost (spin polls and keeps a core busy).
inline void runEventLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}
