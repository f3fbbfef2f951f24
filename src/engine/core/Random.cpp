#include "engine/core/Random.h"

namespace qm {

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine(0x5eed5eedULL);
    return engine;
}

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

// The standard distributions differ between library versions; these are written out so a seed
// gives the same run everywhere.
int Random::RandomInt(int min, int max) {
    if (max <= min) return min;
    const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps the result uniform.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % range;
    uint64_t r;
    do r = Engine()(); while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r % range));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 so both 0 and 1 can come out.
    const uint32_t bits = static_cast<uint32_t>(Engine()() >> 40);
    return static_cast<float>(bits) / 16777215.0f;
}

float Random::RandomFloat(float min, float max) {
    if (max <= min) return min;
    const float v = min + (max - min) * Value();
    return v > max ? max : v;
}

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        Vec3 p(RandomFloat(-1, 1), RandomFloat(-1, 1), RandomFloat(-1, 1));
        if (SqrMagnitude(p) <= 1.0f) return p;
    }
}

uint64_t Random::StateDigest() {
    // Two generators agree on their next two draws only when their states agree (for any
    // practical purpose); a copy keeps the real stream untouched.
    std::mt19937_64 copy = Engine();
    const uint64_t a = copy();
    return a ^ (copy() * 0x9e3779b97f4a7c15ULL);
}

}  // namespace qm
