#pragma once

#include <QList>

#include "platform/click_sound.h"
#include "platform/haptics.h"
#include "platform/orientation_lock.h"
#include "platform/review_prompt.h"

namespace corvanta::platform {

// Records the device feedback asked for, in order.
class RecordingHaptics : public Haptics {
public:
    void impact(HapticImpact strength) override { impacts.append(strength); }
    void selectionClick() override { ++selectionClicks; }

    QList<HapticImpact> impacts;
    int selectionClicks = 0;
};

class RecordingClickSound : public ClickSound {
public:
    void play() override { ++plays; }

    int plays = 0;
};

// Available as the test says; counts the prompts requested.
class RecordingReviewPrompt : public ReviewPrompt {
public:
    bool isAvailable() override { return available; }
    void requestReview() override { ++requests; }

    bool available = true;
    int requests = 0;
};

class RecordingOrientationLock : public OrientationLock {
public:
    void lockPortraitUp() override { ++portraitLocks; }
    void lockLandscape() override { ++landscapeLocks; }
    void allowAll() override { ++unlocks; }

    int portraitLocks = 0;
    int landscapeLocks = 0;
    int unlocks = 0;
};

}  // namespace corvanta::platform
