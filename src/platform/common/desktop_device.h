#pragma once

#include "platform/click_sound.h"
#include "platform/haptics.h"
#include "platform/orientation_lock.h"
#include "platform/review_prompt.h"

namespace corvanta::platform {

// A desktop computer has no vibration motor, no key-click sound, no store-review prompt and a
// window that does not turn with the device: these answer every request by doing nothing, so the
// phone role runs unchanged on a desktop.
class NoHaptics : public Haptics {
public:
    void impact(HapticImpact) override {}
    void selectionClick() override {}
};

class NoClickSound : public ClickSound {
public:
    void play() override {}
};

class NoReviewPrompt : public ReviewPrompt {
public:
    bool isAvailable() override { return false; }
    void requestReview() override {}
};

class NoOrientationLock : public OrientationLock {
public:
    void lockPortraitUp() override {}
    void lockLandscape() override {}
    void allowAll() override {}
};

}  // namespace corvanta::platform
