#pragma once

#include <QList>

#include "platform/key_simulator.h"

namespace corvanta::platform {

// Records the virtual keys pressed and released; initialising answers what the test put in.
class RecordingKeySimulator : public KeySimulator {
public:
    std::optional<QString> initialise() override { return initialiseError; }
    void pressAndRelease(quint8 virtualKey) override { pressed.append(virtualKey); }

    std::optional<QString> initialiseError;
    QList<quint8> pressed;
};

}  // namespace corvanta::platform
