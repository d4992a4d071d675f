#pragma once

#include "platform/key_simulator.h"

namespace corvanta::platform {

// keybd_event needs no set-up on Windows, so initialising always succeeds.
class WinKeySimulator : public KeySimulator {
public:
    std::optional<QString> initialise() override;
    void pressAndRelease(quint8 virtualKey) override;
};

}  // namespace corvanta::platform
