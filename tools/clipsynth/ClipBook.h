#pragma once
// Every clip the game plays by name, as a recipe for the synthesiser.
#include <string>
#include <vector>

#include "Synth.h"

struct ClipRecipe {
    std::string name;
    float seconds = 0.f;
    bool loop = false;  // music: tails wrap round to the start
    float peak = 0.8f;
    std::vector<Layer> layers;
};

class ClipBook {
public:
    static std::vector<ClipRecipe> All();

private:
    static ClipRecipe Lobby();
    static ClipRecipe InGame();
    static std::vector<ClipRecipe> Effects();
};
