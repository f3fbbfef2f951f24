/*
 * Holds the rolls of the chests as constant tables and turns a table into either a reward or a
 * text of odds. Draw and OddsText both go through Roll::Value, so a changed table changes the
 * payout and the shown odds together.
 */
#include "lobby/ChestRule.h"

#include <cmath>
#include <cstdio>

const ChestRule& ChestRule::FirstOpen() {
    // Only hero columns 4 to 6, exactly 3 pieces (no draw), 500 or 1000 gold, RandomInt(1, 2) keys.
    static const ChestRule rule{"First chest", 1, {4, 7}, {3, 4, 1, 0, false}, {0, 2, 500, 500}, {1, 2}};
    return rule;
}

const ChestRule& ChestRule::Chest1() {
    // Hero columns 1 to 6, 2 or 3 pieces, 0 or 1 times 500 plus 500 gold (500 or 1000), and
    // exactly 1 key, since the upper bound is excluded.
    static const ChestRule rule{"Key chest", 1, {1, 7}, {2, 4}, {0, 2, 500, 500}, {1, 2}};
    return rule;
}

const ChestRule& ChestRule::Chest2() {
    // Each of the two lines draws 10 to 20 pieces; gold runs from 0 * 1000 + 5000 = 5000 to 5 *
    // 1000 + 5000 = 10000, and keys from 3 to 5.
    static const ChestRule rule{"Jewel chest", 2, {1, 7}, {10, 21}, {0, 6, 1000, 5000}, {3, 6}};
    return rule;
}

ChestReward ChestRule::Draw(const RandomInt& random) const {
    ChestReward reward;
    reward.lines = heroLines;
    for (int line = 0; line < heroLines; ++line) {
        reward.heroColumn[line] = hero.Draw(random);
        reward.pieces[line] = pieces.Draw(random);
    }
    reward.gold = gold.Draw(random);
    reward.keys = keys.Draw(random);
    return reward;
}

std::string ChestRule::Percent(int outcomes) {
    const double p = 100.0 / outcomes;
    char buffer[32];
    // The tolerance absorbs floating-point error in whole results: 2 outcomes print "50%", while 6
    // give 16.67 and print "16.7%".
    if (std::abs(p - std::round(p)) < 1e-9) std::snprintf(buffer, sizeof buffer, "%d%%", static_cast<int>(std::round(p)));
    else std::snprintf(buffer, sizeof buffer, "%.1f%%", p);
    return buffer;
}

namespace {

// "label: a 50%  b 50%", wrapped after `perLine` outcomes.
std::string Block(const std::string& label, const ChestRule::Roll& roll,
                  const std::function<std::string(int)>& name, int perLine) {
    // A roll that is not drawn has the single outcome `min`, so it is listed at 100%.
    const int outcomes = roll.drawn ? roll.Outcomes() : 1;
    std::string text = label + ":";
    for (int i = 0; i < outcomes; ++i) {
        if (i > 0 && i % perLine == 0) text += "\n   ";
        text += "  " + name(roll.Value(roll.min + i)) + " " + ChestRule::Percent(outcomes);
    }
    return text;
}

}  // namespace

std::string ChestRule::OddsText(const std::function<std::string(int)>& heroName) const {
    const auto number = [](int v) { return std::to_string(v); };
    std::string text = std::string(title) + " odds" +
                       (heroLines > 1 ? ", " + std::to_string(heroLines) + " hero lines drawn alone" : "") + "\n";
    text += Block(heroLines > 1 ? "Each hero" : "Hero", hero, heroName, 3) + "\n";
    text += Block("Pieces", pieces, number, 6) + "\n";
    text += Block("Gold", gold, number, 3) + "\n";
    text += Block("Keys", keys, number, 3);
    return text;
}
