/*
 * Turns a battle's figures into text or JSON, and reads the full JSON line back. ToRunJson and
 * FromRunJson must name the same keys, or the reader refuses the line.
 */
#include "app/BattleReport.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

std::string BattleReport::ToJson() const {
    // The ordered type keeps the keys as written here. Time is rounded to milliseconds: 12.34567
    // becomes 12.346.
    const nlohmann::ordered_json j = {{"seed", seed},       {"hero", hero},   {"waves_reached", waves_reached},
                                      {"result", result},   {"game_seconds", std::round(game_seconds * 1000.0) / 1000.0},
                                      {"kills", kills},     {"keys", keys},   {"jewels", jewels},
                                      {"gold", gold}};
    return j.dump();
}

std::string BattleReport::ToText() const {
    char line[512];
    // A longer text is cut to 511 characters.
    std::snprintf(line, sizeof line,
                  "%s, seed %llu: %s after %.2f game seconds\n"
                  "  waves reached %d, kills %d, keys %d, jewels %d, gold %d\n",
                  hero.c_str(), static_cast<unsigned long long>(seed), result.c_str(), game_seconds, waves_reached, kills,
                  keys, jewels, gold);
    return line;
}

std::string BattleReport::ToRunJson() const {
    // Starts from ToJson so the shared keys are written in one place; the rounded time is then
    // overwritten.
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(ToJson());
    j["game_seconds"] = game_seconds;  // unrounded: the summary's means come from it
    j["crystal_hp"] = crystal_hp;
    j["damage"] = damage;
    return j.dump();
}

std::optional<BattleReport> BattleReport::FromRunJson(const std::string& line) {
    // With exceptions off, malformed text gives a discarded value.
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    try {
        BattleReport r;
        r.seed = j.at("seed").get<uint64_t>();
        r.hero = j.at("hero").get<std::string>();
        r.waves_reached = j.at("waves_reached").get<int>();
        r.result = j.at("result").get<std::string>();
        r.game_seconds = j.at("game_seconds").get<double>();
        r.kills = j.at("kills").get<int>();
        r.keys = j.at("keys").get<int>();
        r.jewels = j.at("jewels").get<int>();
        r.gold = j.at("gold").get<int>();
        r.crystal_hp = j.at("crystal_hp").get<float>();
        r.damage = j.at("damage").get<std::map<std::string, double>>();
        return r;
    } catch (const nlohmann::json::exception&) {
        // at() throws on a missing key and get() on a wrong type; either way the whole line is
        // refused, with no half-filled report.
        return std::nullopt;
    }
}
