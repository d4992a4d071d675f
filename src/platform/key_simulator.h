#pragma once

#include <optional>

#include <QString>
#include <QtGlobal>

namespace corvanta::platform {

// Presses single named keys (Return, Delete) in the focused application for remote input.
class KeySimulator {
public:
    virtual ~KeySimulator() = default;

    // Prepares the component; returns the error text when it cannot work on this machine.
    virtual std::optional<QString> initialise() = 0;

    // One press and release of the key with this Windows virtual-key code.
    virtual void pressAndRelease(quint8 virtualKey) = 0;
};

}  // namespace corvanta::platform
