#pragma once

#include <cstdint>

namespace corvanta::platform {

// When the capture looks at the screen and when a look becomes a frame. Looks follow a beat as
// short as `shortestIntervalNs`, lengthened while looking costs more than `cpuShare` of a core, so a
// slow machine gets fewer frames rather than a busy core. A look that saw no change sends nothing,
// except that a frame goes out at least every `keepAliveNs` (0: every look sends).
class FramePacer {
public:
    struct Settings {
        uint64_t shortestIntervalNs = 33'000'000;
        uint64_t keepAliveNs = 1'000'000'000;
        double cpuShare = 0.6;
    };

    explicit FramePacer(Settings settings) : m_settings(settings) {}

    bool shouldSend(bool changed, uint64_t nowNs) const;
    // One look done, at `nowNs`, that cost `costNs` of processor time; `sent` when it wrote a frame.
    void looked(uint64_t nowNs, uint64_t costNs, bool sent);
    // The time from the start of one look to the start of the next.
    uint64_t intervalNs() const;

private:
    Settings m_settings;
    bool m_sentAny = false;
    uint64_t m_lastSentNs = 0;
    double m_averageCostNs = 0;
};

}  // namespace corvanta::platform
