#pragma once
// What a simulated battle came to: how far it got, how it ended, and what the result popup would
// pay for it (its gold rule, Popup_Result::PaidGold; the keys and jewels picked up). Printed by
// `quillmere sim` as text or as one JSON object.
#include <cstdint>
#include <map>
#include <optional>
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
    // Beyond the single-run report (its JSON stays the nine keys above): what the many-run
    // summary adds up.
    float crystal_hp = 0.f;                  // left at the end; 0 once broken
    std::map<std::string, double> damage;    // HP taken from monsters, by the hero kind that hit

    std::string ToJson() const;
    std::string ToText() const;
    // Every figure, as one line of JSON, and back: how a worker process hands a run over.
    std::string ToRunJson() const;
    static std::optional<BattleReport> FromRunJson(const std::string& line);
};
