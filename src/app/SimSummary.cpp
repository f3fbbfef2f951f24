/*
 * Groups battle reports by hero and reduces each group to one HeroSummary, then writes the
 * summaries as text or JSON. Of adds up the means in one pass over a hero's reports, then sorts
 * the waves reached and derives the quartiles and the survival curve from them, so Quantile gets
 * the sorted input it relies on. ToText and ToJson only format; the seed they print is the
 * caller's, as the summaries hold none.
 */
#include "app/SimSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

// For 3, 5, 8, 10 and q = 0.25 the position is 0.25 * 3 = 0.75, so the result is 3 + (5 - 3) *
// 0.75 = 4.5.
double SimSummary::Quantile(const std::vector<double>& sorted, double q) {
    if (sorted.empty()) return 0.0;
    const double pos = q * static_cast<double>(sorted.size() - 1);
    const size_t lo = static_cast<size_t>(std::floor(pos));
    // At q = 1, or with a single value, lo is already the last index; the clamp keeps hi inside.
    const size_t hi = std::min(lo + 1, sorted.size() - 1);
    return sorted[lo] + (sorted[hi] - sorted[lo]) * (pos - static_cast<double>(lo));
}

std::vector<HeroSummary> SimSummary::Of(const std::vector<BattleReport>& reports) {
    std::vector<std::string> order;
    // The map sorts by name, so order keeps the first-seen sequence. The pointers refer into
    // reports, which must stay unchanged meanwhile.
    std::map<std::string, std::vector<const BattleReport*>> byHero;
    for (const BattleReport& r : reports) {
        if (!byHero.count(r.hero)) order.push_back(r.hero);
        byHero[r.hero].push_back(&r);
    }
    std::vector<HeroSummary> out;
    for (const std::string& hero : order) {
        const auto& runs = byHero[hero];
        HeroSummary s;
        s.hero = hero;
        s.runs = static_cast<int>(runs.size());
        const double n = static_cast<double>(runs.size());
        std::vector<double> waves;
        int wins = 0;
        for (const BattleReport* r : runs) {
            waves.push_back(r->waves_reached);
            if (r->result == "chapter cleared") ++wins;
            s.meanGameSeconds += r->game_seconds / n;
            s.meanKills += r->kills / n;
            s.meanCrystalHp += r->crystal_hp / n;
            s.meanKeys += r->keys / n;
            s.meanJewels += r->jewels / n;
            s.meanGold += r->gold / n;
            // A run without this kind adds nothing but still counts in n: 300 HP dealt in one of
            // four runs gives a mean of 75.
            for (const auto& [kind, hp] : r->damage) s.meanDamage[kind] += hp / n;
        }
        std::sort(waves.begin(), waves.end());
        // A hero is listed only once it has a report, so waves is not empty here.
        s.wavesMin = waves.front();
        s.wavesQ1 = Quantile(waves, 0.25);
        s.wavesMedian = Quantile(waves, 0.5);
        s.wavesQ3 = Quantile(waves, 0.75);
        s.wavesMax = waves.back();
        s.winRate = wins / n;
        const int top = static_cast<int>(s.wavesMax);
        // Waves 3, 5, 5, 8 give nine entries: 1 up to wave 3, 0.75 at waves 4 and 5, 0.25 from 6
        // to 8.
        for (int w = 0; w <= top; ++w) {
            const auto reached = std::count_if(waves.begin(), waves.end(), [w](double v) { return v >= w; });
            s.survival.push_back(static_cast<double>(reached) / n);
        }
        out.push_back(std::move(s));
    }
    return out;
}

std::string SimSummary::ToText(const std::vector<HeroSummary>& heroes, uint64_t seed) {
    std::string text;
    char line[512];
    for (const HeroSummary& s : heroes) {
        std::snprintf(line, sizeof line,
                      "%s: %d runs from seed %llu\n"
                      "  waves reached: min %g, quartiles %g / %g / %g, max %g\n"
                      "  win rate %.1f %%, mean game time %.1f s, mean kills %.1f\n"
                      "  mean crystal HP left %.0f, keys %.2f, jewels %.2f, gold %.0f\n",
                      s.hero.c_str(), s.runs, static_cast<unsigned long long>(seed), s.wavesMin, s.wavesQ1,
                      s.wavesMedian, s.wavesQ3, s.wavesMax, s.winRate * 100.0, s.meanGameSeconds, s.meanKills,
                      s.meanCrystalHp, s.meanKeys, s.meanJewels, s.meanGold);
        text += line;
        text += "  mean damage dealt:";
        if (s.meanDamage.empty()) text += " none";
        for (const auto& [kind, hp] : s.meanDamage) {
            std::snprintf(line, sizeof line, " %s %.0f", kind.c_str(), hp);
            text += line;
        }
        text += "\n";
    }
    return text;
}

std::string SimSummary::ToJson(const std::vector<HeroSummary>& heroes, uint64_t seed) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const HeroSummary& s : heroes) {
        // Each pair in braces becomes a key and its value; ordered_json keeps them in this order.
        list.push_back({{"hero", s.hero},
                        {"runs", s.runs},
                        {"waves_reached", {{"min", s.wavesMin}, {"q1", s.wavesQ1}, {"median", s.wavesMedian},
                                           {"q3", s.wavesQ3}, {"max", s.wavesMax}}},
                        {"win_rate", s.winRate},
                        {"mean_game_seconds", s.meanGameSeconds},
                        {"mean_kills", s.meanKills},
                        {"mean_damage", s.meanDamage},
                        {"mean_crystal_hp", s.meanCrystalHp},
                        {"mean_keys", s.meanKeys},
                        {"mean_jewels", s.meanJewels},
                        {"mean_gold", s.meanGold},
                        {"survival", s.survival}});
    }
    const nlohmann::ordered_json j = {{"seed", seed}, {"heroes", list}};
    return j.dump();
}
