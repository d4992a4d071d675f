#pragma once

#include "linux_input_injector.h"
#include "platform/key_simulator.h"

namespace corvanta::platform {

// Presses Return and Delete (and the other keys LinuxInputInjector knows) through XTest.
class LinuxKeySimulator : public KeySimulator {
public:
    // Never fails: without an X11 session the companion still runs its actions, so the problem is
    // only logged and the keys are dropped.
    std::optional<QString> initialise() override;
    void pressAndRelease(quint8 virtualKey) override;

private:
    LinuxInputInjector m_injector;
};

}  // namespace corvanta::platform
