#pragma once

namespace corvanta::platform {

// Which ways the screen may turn with the device.
class OrientationLock {
public:
    virtual ~OrientationLock() = default;

    // Only upright portrait.
    virtual void lockPortraitUp() = 0;
    // Only the two landscape orientations.
    virtual void lockLandscape() = 0;
    // Every orientation the device supports (a screen that turns to landscape asks for this).
    virtual void allowAll() = 0;
};

}  // namespace corvanta::platform
