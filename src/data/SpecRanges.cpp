/*
 * Defines the allowed range for each checked column of the hero, monster and chapter tables, with
 * the test for a value and the text that explains a violation. Each row gives column, minimum,
 * maximum, whether the minimum itself is excluded, and the reason, which Describe appends to the
 * bounds.
 */
#include "data/SpecRanges.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double kNone = SpecRange::kNone;

std::string Number(double value) {
    char text[32];
    // %g drops trailing zeros, so 100 prints as "100" and not "100.000000".
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

bool SpecRange::Holds(double value) const {
    // Comparisons with NaN are false, so it would slip past at least the lower bound without this
    // test.
    if (std::isnan(value)) return false;
    // With a minimum of 0, the value 0 holds when aboveMin is false and fails when it is true.
    if (aboveMin ? value <= min : value < min) return false;
    return value <= max;
}

std::string SpecRange::Describe() const {
    std::string bounds;
    // An excluded minimum is worded only when there is no upper bound; no row below combines the
    // two. The hero AtkSpd row reads "must be 1..6: ...".
    if (max == kNone) bounds = (aboveMin ? "above " : "at least ") + Number(min);
    else if (min == -kNone) bounds = "at most " + Number(max);
    else bounds = Number(min) + ".." + Number(max);
    return "must be " + bounds + ": " + reason;
}

// The array is static because the returned span only refers to it.
std::span<const SpecRange> SpecRanges::Heroes() {
    static const SpecRange ranges[] = {
        {"Atk", 0, kNone, false, "a negative attack heals what it hits"},
        {"AtkUp", 0, kNone, false, "the info panel's attack would fall with each level"},
        // IsDead is HP <= 0, so a hero of 0 HP enters the battle dead.
        {"HP", 1, kNone, false, "a hero with no HP starts the battle dead"},
        {"HPUp", 0, kNone, false, "the info panel's HP would fall with each level"},
        // The attack animation's playback rate; the battle record caps it at 6 after talents.
        {"AtkSpd", 1, 6, false, "the attack animation's rate; 0 never ends an attack and the battle caps it at 6"},
        {"Range", 0, kNone, true, "a hero with no attack range never attacks"},
        {"MoveSpd", 0, kNone, false, "a speed"},
        {"AtkDelay", 0, kNone, false, "a pause in seconds"},
        {"RecoRange", 0, kNone, false, "a distance"},
    };
    return ranges;
}

// Unlike for heroes, AtkSpd has no upper limit here, and HP may be any amount above 0, such as
// 0.5.
std::span<const SpecRange> SpecRanges::Monsters() {
    static const SpecRange ranges[] = {
        {"Atk", 0, kNone, false, "a negative attack heals what it hits"},
        {"HP", 0, kNone, true, "a monster with no HP spawns dead"},
        {"AtkSpd", 0, kNone, true, "the attack animation's rate; 0 never ends an attack"},
        {"AtkDelay", 0, kNone, false, "a pause in seconds"},
        {"ProjectileSpd", 0, kNone, false, "a speed"},
        {"Range", 0, kNone, false, "a distance"},
        {"DetectRng", 0, kNone, false, "a distance"},
        {"MoveSpd", 0, kNone, false, "a speed"},
        {"DieRate", 0, 100, false, "a drop chance in percent"},
        {"DieRateKey", 0, 100, false, "a drop chance in percent"},
    };
    return ranges;
}

// CristalCnt takes its limit from kSpawnPoints, so 4 holds and 5 does not.
std::span<const SpecRange> SpecRanges::Chapters() {
    static const SpecRange ranges[] = {
        {"Wave", 1, kNone, false, "waves are numbered from 1"},
        {"MobCnt", 0, kNone, false, "a number of monsters"},
        {"LevelUp", 0, 1, false, "1 offers a level-up choice, 0 none"},
        {"CristalCnt", 0, kSpawnPoints, false, "the number of spawn points the battle scene has"},
        {"Timer", 0, kNone, false, "a time in seconds"},
    };
    return ranges;
}
