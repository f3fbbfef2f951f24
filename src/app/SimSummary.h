#pragma once
// What many simulated battles came to, hero by hero: the spread of waves reached (min, quartiles,
// max), the win rate (chapter cleared), and the means of game time, kills, damage by hero kind,
// crystal HP left, keys, jewels and gold; and the survival curve, the share of runs still going
// at each wave. Text for a person, JSON for tools; the plot draws the same figures.
#include <map>
#include <string>
#include <vector>

#include "app/BattleReport.h"

struct HeroSummary {
    std::string hero;
    int runs = 0;
    // Waves reached: min, lower quartile, median, upper quartile, max. Quartiles interpolate
    // linearly between the sorted values (position q * (n - 1)): a choice left to us, the
    // common one of spreadsheets and plotting tools.
    double wavesMin = 0, wavesQ1 = 0, wavesMedian = 0, wavesQ3 = 0, wavesMax = 0;
    double winRate = 0;
    double meanGameSeconds = 0;
    double meanKills = 0;
    double meanCrystalHp = 0;
    double meanKeys = 0, meanJewels = 0, meanGold = 0;
    std::map<std::string, double> meanDamage;  // by hero kind, over all runs (0 where it did not fight)
    // survival[w] = share of runs that reached at least wave w (w from 0; survival[0] is 1).
    std::vector<double> survival;
};

class SimSummary {
public:
    // Heroes in the order they first appear in `reports`.
    static std::vector<HeroSummary> Of(const std::vector<BattleReport>& reports);
    // The value at quantile q (0..1) of sorted values, interpolated as above; 0 for none.
    static double Quantile(const std::vector<double>& sorted, double q);

    static std::string ToText(const std::vector<HeroSummary>& heroes, uint64_t seed);
    static std::string ToJson(const std::vector<HeroSummary>& heroes, uint64_t seed);
};
