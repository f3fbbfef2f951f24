#pragma once
// The battle's state as replays compare it, defined here and nowhere else. Taken once a second
// of frames while recording and again while replaying; two runs agree when every field agrees.
//   wave, heroes, monsters: the director's current wave; living heroes and monsters (counts, so
//     a report can say plainly what differs);
//   actors: every actor of the actor manager's lists (heroes and crystal, then monsters, in list
//     order): its spec row, unit type, state, position, HP and skill timer, as their exact bits;
//   director: the director's wave, level-up count, next-wave timer, keys and jewels;
//   random: the random generator's state (Random::StateDigest).
// Floats are hashed by their bits: a replay must reproduce the run exactly, not nearly.
#include <cstdint>
#include <string>

struct BattleStateHash {
    int32_t wave = 0;
    uint16_t heroes = 0;
    uint16_t monsters = 0;
    uint64_t actors = 0;
    uint64_t director = 0;
    uint64_t random = 0;

    // Of the current world's battle (all zero but the random digest when no battle runs).
    static BattleStateHash Take();

    bool operator==(const BattleStateHash&) const = default;
    // What differs from the recorded state, as "monsters 12 (recorded 11); actor positions,
    // HP or states"; empty when they agree.
    std::string Difference(const BattleStateHash& recorded) const;
};
