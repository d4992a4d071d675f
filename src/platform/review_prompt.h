#pragma once

namespace corvanta::platform {

// The app store's "rate this app" prompt. The system decides whether it really shows.
class ReviewPrompt {
public:
    virtual ~ReviewPrompt() = default;

    virtual bool isAvailable() = 0;
    virtual void requestReview() = 0;
};

}  // namespace corvanta::platform
