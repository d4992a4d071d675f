#pragma once

namespace corvanta::platform {

// The system's own key-click sound, played when a control is pressed.
class ClickSound {
public:
    virtual ~ClickSound() = default;

    virtual void play() = 0;
};

}  // namespace corvanta::platform
