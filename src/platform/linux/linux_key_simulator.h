#pragma once

#include "platform/key_simulator.h"

namespace corvanta::platform {

// Stand-in until the Linux desktop backend exists: the companion's key presses are Windows-only.
class LinuxKeySimulator : public KeySimulator {
public:
    std::optional<QString> initialise() override { return std::nullopt; }
    void pressAndRelease(quint8) override {}
};

}  // namespace corvanta::platform
