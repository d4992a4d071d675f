#include "wheel_notches.h"

#include <algorithm>

namespace corvanta::platform {

qint64 WheelNotches::take(qint32 amount, qint64 nowMs) {
    const bool reversed = (m_remainder > 0 && amount < 0) || (m_remainder < 0 && amount > 0);
    if (!m_started || nowMs - m_lastAt > kGesturePauseMs || reversed) m_remainder = 0;
    m_started = true;
    m_lastAt = nowMs;
    // Kept in a wide type: the remainder is below one notch, the amount may be anything.
    const qint64 total = m_remainder + amount;
    const qint64 notches = std::clamp<qint64>(total / kNotch, -kMostNotches, kMostNotches);
    m_remainder = total % kNotch;
    return notches;
}

}  // namespace corvanta::platform
