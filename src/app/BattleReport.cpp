#include "app/BattleReport.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

std::string BattleReport::ToJson() const {
    const nlohmann::ordered_json j = {{"seed", seed},       {"hero", hero},   {"waves_reached", waves_reached},
                                      {"result", result},   {"game_seconds", std::round(game_seconds * 1000.0) / 1000.0},
                                      {"kills", kills},     {"keys", keys},   {"jewels", jewels},
                                      {"gold", gold}};
    return j.dump();
}

std::string BattleReport::ToText() const {
    char line[512];
    std::snprintf(line, sizeof line,
                  "%s, seed %llu: %s after %.2f game seconds\n"
                  "  waves reached %d, kills %d, keys %d, jewels %d, gold %d\n",
                  hero.c_str(), static_cast<unsigned long long>(seed), result.c_str(), game_seconds, waves_reached, kills,
                  keys, jewels, gold);
    return line;
}
