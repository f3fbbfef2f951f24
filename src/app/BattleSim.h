#pragma once
// A battle of "SampleScene 1" run headless at a fixed frame delta: the chosen hero is the main
// hero, played by the Autopilot (or, without it, fighting where it stands: the joystick stays at
// rest and the first level-up card is picked). The spec tables and the save come
// from the content folders; the save is a fresh copy of the packaged one in a temporary data
// folder, removed afterwards, so the player's own save is never read or written. The same
// options give the same report.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/BattleReport.h"

struct SimOptions {
    std::string hero = "FIREBAT";  // a HeroSpec Name
    uint64_t seed = 1;
    double timeLimit = 1200.0;     // game seconds; the battle is cut off there
    // The game's own frame. One physics step a frame (0.02) was measured too: the run is paid in
    // physics steps, which stay the same, and the frames in between cost about 2 %, not enough to
    // leave the frame the battle is played at.
    float frameDelta = 1.f / 60.f;
    // For recording and replaying (SimReplay): called once the party's records are built, just
    // before the scene loads; then after every frame with whether the battle has ended (false
    // stops the run). Without recorded input driving the choices, the sim picks the cards.
    // `afterBattle` is called once the run stops (game over, the time limit, or afterFrame's
    // false), while the battle's world still lives: a recording's last state is taken there.
    std::function<void()> beforeBattle;
    std::function<bool(bool battleOver)> afterFrame;
    std::function<void()> afterBattle;
    // Frames the scene goes on after the battle has ended, afterFrame still called (with true)
    // after each, for checks of what the end leaves behind; the report is the end's.
    int runOnFrames = 0;
    bool pickCards = true;
    bool autopilot = true;  // the Autopilot plays the main hero (and picks the cards)
    CardPolicy cards = CardPolicy::Best;
};

class BattleSim {
public:
    // Called once per wave with a line such as "wave 3: spawned out at 48.3 s, ..."
    using WaveLine = std::function<void(const std::string&)>;

    // Empty, with `error` set, when the hero is unknown or the scene does not load.
    static std::optional<BattleReport> Run(const SimOptions& options, const WaveLine& onWave, std::string& error);

    // The heroes' spec names in table order (loads the spec tables when needed).
    static std::vector<std::string> Heroes();
};
