#pragma once
// What one chest opening pays: one or two hero lines (hero column number 1..6 and pieces shown),
// gold and keys.
struct ChestReward {
    int lines = 0;
    int heroColumn[2] = {0, 0};  // k of "character_" + k
    int pieces[2] = {0, 0};      // n, as the result line shows it
    int gold = 0;
    int keys = 0;
};
