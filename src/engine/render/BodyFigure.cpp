/*
 * Builds the posed parts of a procedural body from its look, the name of its animation state and
 * the time spent in that state. The name is reduced to a motion, motion and time give a rig of a
 * few angles and offsets, and the function for the build turns that rig into coloured shapes
 * appended to the pose. Held things and headgear hang on transforms the build passes down, so they
 * follow the arm or the head. Nothing is remembered between calls: the same look, state and time
 * give the same pose.
 */
#include "engine/render/BodyFigure.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace qm {
namespace {

enum class Motion { Idle, Run, Attack, Hit, Dead };

bool Has(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// Matches parts of the name, case-sensitively, and the first test that matches wins: "RunAttack"
// is an Attack, and "HitRun" is a Run. Death is tested first so that no other word in the name can
// keep a body upright. An empty or unknown name falls through to Idle.
Motion MotionOf(std::string_view state) {
    if (Has(state, "Dead") || Has(state, "Die")) return Motion::Dead;
    if (Has(state, "Attack") || Has(state, "Skill")) return Motion::Attack;
    if (Has(state, "Run") || Has(state, "Move") || Has(state, "Walk")) return Motion::Run;
    if (Has(state, "Hit")) return Motion::Hit;
    return Motion::Idle;
}

// Products of these apply right to left: in T * Rx * S a shape is sized in its own axes, then
// turned, then placed. Putting S further left would stretch the rotation and everything after it.
Mat4 T(float x, float y, float z) { return glm::translate(Mat4(1.f), Vec3(x, y, z)); }
Mat4 S(float x, float y, float z) { return glm::scale(Mat4(1.f), Vec3(x, y, z)); }
Mat4 Rx(float deg) { return glm::rotate(Mat4(1.f), glm::radians(deg), kRight); }
Mat4 Rz(float deg) { return glm::rotate(Mat4(1.f), glm::radians(deg), kForward); }

// A factor above 1 brightens instead (the helmet uses 1.1, the golem's head 1.15). Nothing is
// clamped, and alpha is kept.
Color Dark(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
const Color kEye{0.08f, 0.08f, 0.1f, 1.f};

// The defaults are the rest pose, so a motion sets only what it moves. Slime and flyer also read a
// non-zero stride as running and a non-zero swing as attacking, so another motion that sets either
// field changes them too.
struct Rig {
    Mat4 root{1.f};
    float stride = 0.f;  // leg and arm swing, degrees
    float swing = 0.f;   // weapon arm raise, degrees (negative: forward and up)
    float bob = 0.f;
    float breathe = 1.f;
};

Rig RigFor(Motion motion, float time) {
    Rig r;
    const float tau = glm::two_pi<float>();
    switch (motion) {
        case Motion::Run:
            r.stride = 38.f * std::sin(time * tau * 2.2f);
            // The absolute value makes the body rise twice per stride cycle, highest when the legs
            // are furthest apart.
            r.bob = 0.06f * std::fabs(std::sin(time * tau * 2.2f));
            break;
        case Motion::Attack: {
            // Wind up over the first third, strike through the rest of each beat.
            const float phase = time * 1.6f - std::floor(time * 1.6f);
            // A beat lasts 1 / 1.6 = 0.625 s. The arm goes from 0 to -150 degrees at phase 0.33,
            // is back at -55 by phase 0.665 and ends near +40. Both branches give -150 at 0.33, so
            // the arm does not jump between them.
            r.swing = phase < 0.33f ? -150.f * phase / 0.33f : -150.f + 190.f * (phase - 0.33f) / 0.67f;
            break;
        }
        case Motion::Hit: r.root = Rx(-14.f); break;
        case Motion::Dead: {
            // The fall takes 0.35 s and then holds, since the fraction stops at 1; at 0.175 s the
            // body is tilted 44 degrees and lifted 0.125. The tilt turns about the body's origin,
            // and the lift keeps the lying body's thickness from sinking below it.
            const float fall = std::fmin(time / 0.35f, 1.f);
            r.root = T(0, 0.25f * fall, 0) * Rx(-88.f * fall);
            break;
        }
        case Motion::Idle: r.breathe = 1.f + 0.03f * std::sin(time * tau * 0.8f); break;
    }
    return r;
}

// Parts are placed in the hand's frame, with the reach of a sword or hammer along its z axis, so
// raising the arm turns the whole prop. Adds at most two parts.
void AddProp(const BodyLook& look, const Mat4& hand, BodyPose& out) {
    const Color metal{0.82f, 0.84f, 0.9f, 1.f};
    const Color wood = Dark(look.accentColor, 0.9f);
    switch (look.prop) {
        case BodyProp::None: break;
        case BodyProp::Sword:
            out.Add(MeshShape::Box, hand * T(0, -0.05f, 0.45f) * S(0.08f, 0.1f, 0.95f), metal);
            out.Add(MeshShape::Box, hand * T(0, -0.05f, 0.02f) * S(0.32f, 0.08f, 0.08f), wood);
            break;
        case BodyProp::Bow:
            out.Add(MeshShape::Cylinder, hand * T(0, 0, 0.15f) * S(0.06f, 0.5f, 0.06f), wood);
            out.Add(MeshShape::Box, hand * T(0, 0, 0.05f) * S(0.02f, 0.95f, 0.02f), metal);
            break;
        case BodyProp::Staff:
            out.Add(MeshShape::Cylinder, hand * T(0, 0.2f, 0.1f) * S(0.07f, 0.7f, 0.07f), wood);
            out.Add(MeshShape::Crystal, hand * T(0, 0.98f, 0.1f) * S(0.22f, 0.16f, 0.22f), look.accentColor);
            break;
        case BodyProp::Hammer:
            // The quarter turn lays the upright cylinder along z, so the handle runs from the hand
            // to the hammer's head.
            out.Add(MeshShape::Cylinder, hand * T(0, -0.05f, 0.35f) * Rx(90.f) * S(0.07f, 0.4f, 0.07f), wood);
            out.Add(MeshShape::Box, hand * T(0, -0.05f, 0.78f) * S(0.42f, 0.3f, 0.3f), metal);
            break;
        case BodyProp::Shield:
            out.Add(MeshShape::Cylinder, hand * T(0.12f, 0, 0.12f) * Rz(90.f) * S(0.6f, 0.04f, 0.6f), look.accentColor);
            break;
    }
}

// The caller gives the head's centre and a radius to fit; builds without a round head pass a
// radius of their own choosing. Horns keep their size and only their spacing follows the radius.
void AddHeadgear(const BodyLook& look, const Mat4& head, float r, BodyPose& out) {
    switch (look.headgear) {
        case BodyHeadgear::None: break;
        case BodyHeadgear::Helmet:
            out.Add(MeshShape::Sphere, head * T(0, 0.08f, -0.02f) * S(r * 2.1f, r * 1.7f, r * 2.1f), Dark(look.accentColor, 1.1f));
            break;
        case BodyHeadgear::Hat:
            out.Add(MeshShape::Cone, head * T(0, r + 0.28f, 0) * S(r * 2.4f, 0.75f, r * 2.4f), look.accentColor);
            break;
        case BodyHeadgear::Horns:
            out.Add(MeshShape::Cone, head * T(-r * 0.7f, r * 0.8f, 0) * Rz(30.f) * S(0.14f, 0.45f, 0.14f), Color{0.95f, 0.92f, 0.8f, 1});
            out.Add(MeshShape::Cone, head * T(r * 0.7f, r * 0.8f, 0) * Rz(-30.f) * S(0.14f, 0.45f, 0.14f), Color{0.95f, 0.92f, 0.8f, 1});
            break;
        case BodyHeadgear::Hood:
            out.Add(MeshShape::Sphere, head * T(0, 0.05f, -0.08f) * S(r * 2.25f, r * 2.2f, r * 2.2f), look.accentColor);
            break;
    }
}

// Two-legged builds; `wide` widens the brute's trunk and arms.
void PoseBiped(const BodyLook& look, const Rig& rig, float wide, BodyPose& out) {
    const Mat4 root = rig.root * T(0, rig.bob, 0);
    const Color legs = Dark(look.bodyColor, 0.7f);
    const float hipX = 0.15f * wide;
    for (int side = -1; side <= 1; side += 2) {
        const float swing = rig.stride * static_cast<float>(side);
        // The second offset comes before the rotation is applied, so the leg hangs below the hip
        // and swings from it rather than about its own middle.
        out.Add(MeshShape::Capsule, root * T(hipX * static_cast<float>(side), 0.7f, 0) * Rx(swing) * T(0, -0.35f, 0) * S(0.26f * wide, 0.35f, 0.26f * wide), legs);
    }
    const float torsoW = 0.58f * wide;
    out.Add(MeshShape::Capsule, root * T(0, 1.08f, 0) * S(torsoW, 0.27f * rig.breathe, 0.42f * wide), look.bodyColor);
    // Any width above 1 also gets a smaller, lower head; heights are otherwise the same for both
    // builds.
    const float headR = wide > 1.f ? 0.2f : 0.24f;
    const Mat4 head = root * T(0, 1.62f + (wide > 1.f ? -0.05f : 0.f), 0);
    out.Add(MeshShape::Sphere, head * S(headR * 2, headR * 2, headR * 2), Color{0.96f, 0.82f, 0.68f, 1});
    out.Add(MeshShape::Box, head * T(-0.09f, 0.03f, headR * 0.9f) * S(0.06f, 0.07f, 0.06f), kEye);
    out.Add(MeshShape::Box, head * T(0.09f, 0.03f, headR * 0.9f) * S(0.06f, 0.07f, 0.06f), kEye);
    AddHeadgear(look, head, headR, out);
    const float shoulderX = torsoW * 0.5f + 0.1f;
    // Left arm counter-swings; the right arm holds the prop and takes the attack swing.
    const Mat4 leftShoulder = root * T(-shoulderX, 1.32f, 0) * Rx(-rig.stride);
    out.Add(MeshShape::Capsule, leftShoulder * T(0, -0.3f, 0) * S(0.17f * wide, 0.17f, 0.17f * wide), look.accentColor);
    const Mat4 rightShoulder = root * T(shoulderX, 1.32f, 0) * Rx(rig.stride + rig.swing);
    out.Add(MeshShape::Capsule, rightShoulder * T(0, -0.3f, 0) * S(0.17f * wide, 0.17f, 0.17f * wide), look.accentColor);
    AddProp(look, rightShoulder * T(0, -0.6f, 0.05f), out);
}

void PoseSlime(const BodyLook& look, const Rig& rig, float time, BodyPose& out) {
    // As the body widens it loses the same height, and its centre drops by half of that: at 0.12
    // it is 0.88 high with its centre at 0.44, so the underside stays put.
    const float squash = rig.stride != 0.f ? 0.12f * std::sin(time * 14.f) : 0.05f * std::sin(time * 4.f);
    // A swing of -150 moves the body 0.25 forward; the positive end of the strike, +40, takes it
    // about 0.07 back.
    const float lunge = rig.swing != 0.f ? -rig.swing / 150.f * 0.25f : 0.f;
    const Mat4 root = rig.root * T(0, 0, lunge);
    out.Add(MeshShape::Sphere, root * T(0, 0.5f - squash * 0.5f, 0) * S(1.3f + squash, 1.f - squash, 1.3f + squash), look.bodyColor);
    out.Add(MeshShape::Sphere, root * T(0, 0.32f, 0) * S(1.45f, 0.5f, 1.45f), Dark(look.bodyColor, 0.8f));
    out.Add(MeshShape::Box, root * T(-0.2f, 0.72f, 0.55f) * S(0.13f, 0.18f, 0.08f), kEye);
    out.Add(MeshShape::Box, root * T(0.2f, 0.72f, 0.55f) * S(0.13f, 0.18f, 0.08f), kEye);
    AddHeadgear(look, root * T(0, 0.85f, 0), 0.4f, out);
}

void PoseFlyer(const BodyLook& look, const Rig& rig, float time, BodyPose& out) {
    const float hover = 1.1f + 0.12f * std::sin(time * 5.f);
    const float flap = 35.f * std::sin(time * (rig.stride != 0.f ? 26.f : 16.f));
    // The hover sits inside the rig's root, so a fall swings the body down from its height: 1.1 *
    // cos(88) is about 0.04, plus the 0.25 lift.
    const Mat4 root = rig.root * T(0, hover, rig.swing != 0.f ? -rig.swing / 150.f * 0.4f : 0.f);
    out.Add(MeshShape::Sphere, root * S(0.8f, 0.7f, 0.9f), look.bodyColor);
    out.Add(MeshShape::Cone, root * T(0, -0.05f, 0.5f) * Rx(90.f) * S(0.2f, 0.3f, 0.2f), look.accentColor);
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        // The side's sign mirrors the wing, which beats between 35 and 105 degrees from upright,
        // hinged at its inner end by the 0.4 offset.
        out.Add(MeshShape::Cone, root * T(0.35f * s, 0.1f, 0) * Rz(-s * (70.f + flap)) * T(0, 0.4f, 0) * S(0.5f, 0.8f, 0.12f), look.accentColor);
        out.Add(MeshShape::Box, root * T(0.17f * s, 0.12f, 0.38f) * S(0.1f, 0.1f, 0.1f), Color{1.f, 0.9f, 0.2f, 1});
    }
    AddHeadgear(look, root * T(0, 0.3f, 0), 0.3f, out);
}

// The fullest build: with a two-part prop and horns it reaches 13 parts of the 16 a pose holds.
// Parts added beyond that would be dropped silently.
void PoseGolem(const BodyLook& look, const Rig& rig, BodyPose& out) {
    const Mat4 root = rig.root * T(0, rig.bob, 0);
    const Color stone = look.bodyColor;
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        out.Add(MeshShape::Box, root * T(0.35f * s, 0.75f, 0) * Rx(rig.stride * s * 0.6f) * T(0, -0.36f, 0) * S(0.42f, 0.72f, 0.45f), Dark(stone, 0.75f));
    }
    out.Add(MeshShape::Box, root * T(0, 1.35f, 0) * S(1.3f, 0.95f * rig.breathe, 0.8f), stone);
    out.Add(MeshShape::Box, root * T(0, 2.0f, 0.08f) * S(0.55f, 0.42f, 0.5f), Dark(stone, 1.15f));
    out.Add(MeshShape::Crystal, root * T(0, 1.45f, 0.42f) * S(0.28f, 0.2f, 0.2f), look.accentColor);
    out.Add(MeshShape::Box, root * T(-0.12f, 2.03f, 0.34f) * S(0.1f, 0.07f, 0.05f), look.accentColor);
    out.Add(MeshShape::Box, root * T(0.12f, 2.03f, 0.34f) * S(0.1f, 0.07f, 0.05f), look.accentColor);
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        // Both arms strike, the empty one less far: -105 degrees when the prop arm is at -150.
        const float raise = side > 0 ? rig.swing : rig.swing * 0.7f;
        const Mat4 shoulder = root * T(0.85f * s, 1.65f, 0) * Rx(-rig.stride * s * 0.6f + raise);
        out.Add(MeshShape::Box, shoulder * T(0, -0.5f, 0) * S(0.4f, 1.f, 0.42f), stone);
        if (side > 0) AddProp(look, shoulder * T(0, -1.0f, 0.05f), out);
    }
    AddHeadgear(look, root * T(0, 2.1f, 0), 0.27f, out);
}

}  // namespace

void PoseBody(const BodyLook& look, std::string_view state, float time, BodyPose& out) {
    // Only the count is reset; old parts stay in the array, so readers must stop at the count.
    out.count = 0;
    const Rig rig = RigFor(MotionOf(state), time);
    switch (look.figure) {
        case BodyFigure::Humanoid: PoseBiped(look, rig, 1.f, out); break;
        case BodyFigure::Brute: PoseBiped(look, rig, 1.45f, out); break;
        case BodyFigure::Slime: PoseSlime(look, rig, time, out); break;
        case BodyFigure::Flyer: PoseFlyer(look, rig, time, out); break;
        case BodyFigure::Golem: PoseGolem(look, rig, out); break;
    }
}

}  // namespace qm
