#pragma once
// What a simulated battle came to: how far it got, how it ended, and what the result popup would
// pay for it (its gold rule, Popup_Result::PaidGold; the keys and jewels picked up). Printed by
// `quillmere sim` as text or as one JSON object.
#include <cstdint>
#include <string>

struct BattleReport {
    uint64_t seed = 0;
    std::string hero;
    int waves_reached = 0;  // the last wave spawned out in full
    std::string result;     // "crystal broken", "party fallen", "chapter cleared" or "time limit"
    double game_seconds = 0.0;
    int kills = 0;
    int keys = 0;
    int jewels = 0;
    int gold = 0;

    std::string ToJson() const;
    std::string ToText() const;
};
