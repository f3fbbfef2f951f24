#pragma once
// The fixed draw rules of the two chests, as data: every draw is RandomInt(min, max) (max
// excluded) times step plus base. The draw and the odds shown in the shop both read these rolls,
// so what the shop promises is what the chest does.
#include <functional>
#include <string>

#include "lobby/ChestReward.h"

class ChestRule {
public:
    using RandomInt = std::function<int(int, int)>;

    struct Roll {
        int min, max;  // RandomInt(min, max)
        int step = 1, base = 0;
        bool drawn = true;  // false: always `min` with no draw (the first chest's 3 pieces)
        int Outcomes() const { return max - min; }
        int Value(int draw) const { return draw * step + base; }
        int Draw(const RandomInt& random) const { return Value(drawn ? random(min, max) : min); }
    };

    const char* title;
    int heroLines;
    Roll hero;    // hero column number k
    Roll pieces;  // n, drawn per hero line
    Roll gold;
    Roll keys;

    static const ChestRule& FirstOpen();  // the very first chest 1
    static const ChestRule& Chest1();
    static const ChestRule& Chest2();

    // Hero lines first (each hero before its pieces, line 1 before line 2), then gold, then keys.
    ChestReward Draw(const RandomInt& random) const;

    // Every outcome of every draw as a percentage, one draw per block; `heroName` names hero
    // column k for the hero lines.
    std::string OddsText(const std::function<std::string(int)>& heroName) const;
    // "16.7%", "50%": the chance of one of `outcomes` equally likely values.
    static std::string Percent(int outcomes);
};
