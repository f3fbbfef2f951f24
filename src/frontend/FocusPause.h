#pragma once
// Losing focus pauses the game, as phone games do: the global time scale is held at 0 until focus
// returns, then put back. If the game changes the scale meanwhile (a panel closing sets 1), that
// is the value restored, and the hold still wins until focus is back.
namespace qm {

struct TimeState;

class FocusPause {
public:
    void FocusLost(TimeState& time);
    void FocusGained(TimeState& time);
    // Before each frame: keeps the hold against writes from the game.
    void Hold(TimeState& time);
    bool holding() const { return holding_; }

private:
    bool holding_ = false;
    float saved_ = 1.f;
};

}  // namespace qm
