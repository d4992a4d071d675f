#include "frame_pacer.h"

#include <algorithm>

namespace corvanta::platform {

namespace {

// The weight of the newest look in the running cost: about the last eight looks count.
constexpr double kNewestWeight = 0.125;
// However costly the looks, one still comes every half second.
constexpr uint64_t kLongestIntervalNs = 500'000'000;

}  // namespace

bool FramePacer::shouldSend(bool changed, uint64_t nowNs) const {
    if (changed || !m_sentAny || m_settings.keepAliveNs == 0) return true;
    return nowNs - m_lastSentNs >= m_settings.keepAliveNs;
}

void FramePacer::looked(uint64_t nowNs, uint64_t costNs, bool sent) {
    m_averageCostNs = m_averageCostNs == 0
                          ? double(costNs)
                          : m_averageCostNs + kNewestWeight * (double(costNs) - m_averageCostNs);
    if (sent) {
        m_sentAny = true;
        m_lastSentNs = nowNs;
    }
}

uint64_t FramePacer::intervalNs() const {
    if (m_settings.shortestIntervalNs == 0) return 0;
    const double share = std::max(0.05, m_settings.cpuShare);
    const auto paced = uint64_t(m_averageCostNs / share);
    return std::clamp(paced, m_settings.shortestIntervalNs,
                      std::max(kLongestIntervalNs, m_settings.shortestIntervalNs));
}

}  // namespace corvanta::platform
