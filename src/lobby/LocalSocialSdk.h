#pragma once
// The game's stand-in for a social-network SDK: initialising completes on a later frame (as a
// real SDK answers asynchronously) and calls its completion exactly once; the activation event is
// counted. State lives for the run, like an SDK's.
#include <functional>

class LocalSocialSdk {
public:
    static bool IsInitialized() { return initialized_; }
    // Completes at the next Pump (SocialInit pumps a frame later); a request while one is
    // pending, or once initialised, is ignored, so the completion runs exactly once.
    static void Init(std::function<void()> onComplete);
    static void ActivateApp() { ++activations_; }
    static int Activations() { return activations_; }
    // Completes a pending request; true when it did.
    static bool Pump();
    // Back to a fresh run (tests).
    static void Reset();

private:
    static inline bool initialized_ = false;
    static inline bool pending_ = false;
    static inline int activations_ = 0;
    static inline std::function<void()> onComplete_;
};
