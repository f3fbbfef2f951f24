#pragma once
// Frame and physics time of the current world.
namespace qm {

struct TimeState {
    float timeScale = 1.f;
    float deltaTime = 0.f;           // scaled
    float unscaledDeltaTime = 0.f;
    float fixedDeltaTime = 0.02f;    // physics step, in scaled time
    float maximumDeltaTime = 1.f / 3.f;  // a frame longer than this counts as this long
    int maxStepsPerFrame = 8;        // physics steps beyond this in one frame are dropped
    double time = 0.0;               // scaled seconds since start
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double fixedAccumulator = 0.0;
    long long frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    // Scaled frame delta; inside a physics tick, the physics step.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    // Steps below 0.0001 s (zero and negative ones included) are raised to it.
    static void SetFixedDeltaTime(float step);
    static float TimeScale();
    // 0 pauses scaled time; a negative (or NaN) scale is refused with a logged error and 0 used.
    static void SetTimeScale(float scale);
    static double ScaledTime();
    static double UnscaledTime();
    static long long FrameCount();
};

}  // namespace qm
