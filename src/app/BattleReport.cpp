#include "app/BattleReport.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

int BattleReport::BaseGold(int waves) {
    int perWave = 100, bonus = 0, total = 0;
    for (int c = 1; c <= waves; ++c) {
        if (c % 10 != 0) {
            total += perWave;
        } else {
            perWave += 100;
            total += bonus + 1000;
            bonus += 1000;
        }
    }
    return total;
}

int BattleReport::PaidGold(int waves, float multiplier) {
    const float g = multiplier * static_cast<float>(BaseGold(waves));
    return static_cast<int>(g);
}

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
