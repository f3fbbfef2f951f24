/*
 * Models an asynchronous start with two flags and one stored callback: Init only records the
 * request, and Pump finishes it.
 */
#include "lobby/LocalSocialSdk.h"

#include <utility>

void LocalSocialSdk::Init(std::function<void()> onComplete) {
    if (pending_ || initialized_) return;
    pending_ = true;
    onComplete_ = std::move(onComplete);
}

bool LocalSocialSdk::Pump() {
    if (!pending_) return false;
    pending_ = false;
    initialized_ = true;
    // Flags and callback are settled before the call, so a completion that calls Init again is
    // simply ignored.
    std::function<void()> done = std::move(onComplete_);
    onComplete_ = nullptr;
    if (done) done();
    return true;
}

void LocalSocialSdk::Reset() {
    initialized_ = pending_ = false;
    activations_ = 0;
    onComplete_ = nullptr;
}
