#pragma once
// Small helpers shared by the battle: squared distance, Bezier points, big-number text, array fill.
#include <cstdint>
#include <span>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

class Util {
public:
    // (x1 - x2)^2 + (y1 - y2)^2 + (z1 - z2)^2 in single precision. Here in the header: every
    // nearest-enemy search calls it once per candidate, and the call cost more than the sum.
    static float DistanceNoSqrt(qm::Vec3 v1, qm::Vec3 v2) {
        const float dx = v1.x - v2.x;
        const float dy = v1.y - v2.y;
        const float dz = v1.z - v2.z;
        return dx * dx + dy * dy + dz * dz;
    }

    // Points on Bezier curves by repeated lerp (a + (b - a) * t), t clamped to [0, 1].
    // Control points beyond those the curve needs are ignored.
    static qm::Vec3 bezier2(float t, std::span<const qm::Vec3> points);
    static qm::Vec3 bezier2(float t, std::span<qm::GameObject* const> points);
    static qm::Vec3 bezier3(float t, std::span<const qm::Vec3> points);
    static qm::Vec3 bezier3(float t, std::span<qm::GameObject* const> points);

    // 1005 -> "1k 005", 1005000 -> "1M 5k"; 10^15 and above -> "".
    static std::string BingIntegerToUnitString(int64_t number);

    template <class T>
    static void MemSet(std::span<T> array, T initValue) {
        for (auto& e : array) e = initValue;
    }
};
