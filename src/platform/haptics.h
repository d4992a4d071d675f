#pragma once

namespace corvanta::platform {

enum class HapticImpact { light, medium, heavy };

// The device's vibration motor, for touch feedback.
class Haptics {
public:
    virtual ~Haptics() = default;

    virtual void impact(HapticImpact strength) = 0;
    // The short tick of a selection changing (an edge drag's volume step).
    virtual void selectionClick() = 0;
};

}  // namespace corvanta::platform
