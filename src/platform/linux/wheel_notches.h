#pragma once

#include <QtGlobal>

namespace corvanta::platform {

// Turns wheel amounts in the system's units (120 a notch) into whole notches. What is left below a
// notch waits for the next turn of the same gesture only: a pause longer than a finger's gap between
// messages, or a turn the other way, starts afresh, so one gesture's leftover never moves the next.
class WheelNotches {
public:
    static constexpr int kNotch = 120;
    static constexpr qint64 kGesturePauseMs = 250;
    // A wheel turn further than a few screens is not a gesture; it stops there.
    static constexpr qint64 kMostNotches = 200;

    // The signed whole notches for `amount` at `nowMs` (a steady clock).
    qint64 take(qint32 amount, qint64 nowMs);

private:
    qint64 m_remainder = 0;
    qint64 m_lastAt = 0;
    bool m_started = false;
};

}  // namespace corvanta::platform
