#pragma once
// How a tween advances and how it repeats.
#include <cstdint>

namespace qm {

// Which clock drives a tween: the frame in scaled time, the physics step, or the frame in real
// time (widgets that keep moving while the game is paused).
enum class UpdateMode : uint8_t { Frame, Fixed, Unscaled };
inline constexpr int kUpdateModeCount = 3;

// Restart jumps back to the start for each loop; Yoyo plays every other loop backwards.
enum class LoopType : uint8_t { Restart, Yoyo };

}  // namespace qm
