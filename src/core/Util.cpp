/*
 * Evaluates Bezier points and turns large integers into short unit text. The bezier overloads take
 * their control points from the span, either as values or as the objects' positions at the time of
 * the call, and pass them to one evaluator per degree. Nothing is kept between calls.
 */
#include "core/Util.h"

#include <algorithm>

namespace {
using qm::Vec3;

// Written out per component in exactly this form: the arcing shots depend on its rounding.
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return Vec3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
}

Vec3 Quadratic(float t, const Vec3& p0, const Vec3& p1, const Vec3& p2) {
    t = std::clamp(t, 0.f, 1.f);
    const Vec3 a = Lerp(p0, p1, t);
    const Vec3 b = Lerp(p1, p2, t);
    return Lerp(a, b, t);
}

Vec3 Cubic(float t, const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3) {
    t = std::clamp(t, 0.f, 1.f);
    const Vec3 a = Lerp(p0, p1, t);
    const Vec3 b = Lerp(p1, p2, t);
    const Vec3 c = Lerp(p2, p3, t);
    const Vec3 d = Lerp(a, b, t);
    const Vec3 e = Lerp(b, c, t);
    return Lerp(d, e, t);
}

Vec3 PositionOf(qm::GameObject* o) { return o->transform().position(); }
}  // namespace

Vec3 Util::bezier2(float t, std::span<const Vec3> p) { return Quadratic(t, p[0], p[1], p[2]); }

Vec3 Util::bezier2(float t, std::span<qm::GameObject* const> p) {
    return Quadratic(t, PositionOf(p[0]), PositionOf(p[1]), PositionOf(p[2]));
}

// The span must hold at least four points, three for bezier2; its size is not checked here.
Vec3 Util::bezier3(float t, std::span<const Vec3> p) { return Cubic(t, p[0], p[1], p[2], p[3]); }

Vec3 Util::bezier3(float t, std::span<qm::GameObject* const> p) {
    return Cubic(t, PositionOf(p[0]), PositionOf(p[1]), PositionOf(p[2]), PositionOf(p[3]));
}

std::string Util::BingIntegerToUnitString(int64_t n) {
    if (n < 1000) return std::to_string(n);
    const std::string s = std::to_string(n);
    if (n < 1000000) {
        const std::string head = s.substr(0, s.size() - 3);
        const std::string tail = s.substr(s.size() - 3);
        // The tail is printed as cut, so its zeros stay: 12034 gives "12k 034", 12000 just "12k".
        return std::stoi(tail) != 0 ? head + "k " + tail : head + "k";
    }
    const char* unit;
    size_t digits;
    if (n < 1000000000LL) {
        unit = "M";
        digits = 6;
    } else if (n < 1000000000000LL) {
        unit = "B";
        digits = 9;
    } else if (n < 1000000000000000LL) {
        unit = "T";
        digits = 12;
    } else {
        return "";
    }
    const std::string head = s.substr(0, s.size() - digits);
    // Parsing drops leading zeros: 2000000050 splits into "2" and 50, giving "2B 50". The
    // remainder is always below the current unit, so the recursion ends.
    const int64_t rest = std::stoll(s.substr(s.size() - digits));
    return rest != 0 ? head + unit + " " + BingIntegerToUnitString(rest) : head + unit;
}
