#pragma once
// The one random source of the game. Seeding it reproduces a run exactly.
#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace qm {

class Random {
public:
    static void Seed(uint64_t seed);
    // Uniform integer in [min, max); max <= min gives min.
    static int RandomInt(int min, int max);
    // Uniform float in [min, max], both ends included.
    static float RandomFloat(float min, float max);
    // A uniform point inside the unit sphere.
    static Vec3 InsideUnitSphere();
    // A uniform value in [0, 1].
    static float Value();
    // A digest of the generator's state (its next draws), for replay checks; draws nothing.
    static uint64_t StateDigest();

private:
    static std::mt19937_64& Engine();
};

}  // namespace qm
