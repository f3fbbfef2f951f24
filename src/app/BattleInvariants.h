#pragma once
// What must hold in a battle of "SampleScene 1" after every frame whatever the play, for soaks
// and `quillmere sim --check-invariants`:
// - every pooled copy (actor, shot, effect) is in one place: idle in its pool's queue and
//   inactive, or on loan and active; never both, never twice, never in neither;
// - every party member and every actor on loan has its HP within [0, max HP];
// - the actor manager's lists hold living, active actors only. Deaths are handled where the
//   killing hit lands (BeHit raises the death callback, which takes the monster off the list and
//   returns it to the pool before the hit returns), so the end of any frame is after the death
//   step of every death in it: the check runs once per frame, after the whole frame;
// - every actor on loan is a party member or a listed monster (an unlisted one is never waited
//   for, fought or returned), and every HP bar on loan belongs to a living party member;
// - a living main hero stands at _currentPlayerIdx in the party (the switch goes on from there);
// - the time scale is finite and not negative, 0 exactly while the level-up panel or the options
//   panel is open;
// - nothing was logged as an error, and no routine was refused for an inactive object.
// Once the battle has ended and the scene has run on (SimOptions::runOnFrames), if the field has
// been clear of monsters for kQuietSeconds by then, nothing is left over: no shot on loan, no
// effect on loan but the party's HP bars and, with nobody to pick them up (no main hero), drops.
//
// Routines on inactive objects cannot happen otherwise: the engine stops an object's routines
// when it is deactivated and refuses (with the warning watched here) to start one on it.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/BattleSim.h"
#include "engine/core/Log.h"

class BattleInvariants {
public:
    // After the end: long enough for a field cleared by the end to have been clear kQuietSeconds.
    static constexpr int kRunOnFrames = 900;  // 15 s at the sim's 60 frames a second
    // Longer than the longest life of a timed shot or effect (5 s): what a last fight fired is gone.
    static constexpr double kQuietSeconds = 6.0;

    // A pool key's copies: as the pool counts them and as the scene holds them.
    struct Tally {
        const std::string* key;
        const char* what;  // the pool
        size_t idle = 0;
        int rented = 0;
        int active = 0;
        int inactive = 0;
    };

    struct Violation {
        std::string hero;
        uint64_t seed = 0;
        double time = 0.0;  // game seconds
        std::string what;
        std::string ToText() const;  // "FIREBAT, seed 3, at 123.45 s: ..."
    };

    // Captures the log from here on (for the error and routine checks): make one per battle,
    // before it starts, and keep it until the run is over.
    BattleInvariants() = default;

    // Makes `options` check after every frame (the caller's afterFrame, if any, runs first) and,
    // once the battle has ended, run the scene on and check what is left over. The first
    // violation stops the run and is kept.
    void Install(SimOptions& options);
    const std::optional<Violation>& violation() const { return violation_; }
    // What the installed checks looked at: frames, and whether the leftovers were reached.
    int framesChecked() const { return framesChecked_; }
    bool leftoversChecked() const { return leftoversChecked_; }

    // The first broken invariant in the current world, or empty.
    std::string CheckFrame();
    // What is left over that should not be, after the end and the run-on; empty when nothing,
    // or while monsters are about or were, less than kQuietSeconds ago (as CheckFrame saw them).
    std::string CheckLeftovers();

private:
    std::string CheckPools();
    std::string CheckActors();
    std::string CheckTimeScale() const;
    std::string CheckLog();

    qm::LogCapture log_;
    size_t logSeen_ = 0;
    std::vector<const void*> seen_;  // reused to find a copy listed twice
    std::vector<Tally> tallies_;
    std::unordered_map<std::string_view, size_t> byKey_;  // index in tallies_ by pool key
    std::optional<Violation> violation_;
    int framesChecked_ = 0;
    double clearSince_ = -1.0;  // game time from which CheckFrame saw no monster; -1 while some are about
    bool leftoversChecked_ = false;
};
