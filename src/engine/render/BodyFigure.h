#pragma once
// Silhouettes that tell heroes and monsters apart without art: a figure (the build), what it holds
// and what it wears, coloured by the body's two colours. Poses follow the animation state by name:
// "Run"/"Move"/"Walk" stride, "Attack"/"Skill" swing the held thing, "Dead"/"Die" lie down,
// "Hit" flinches, anything else breathes.
#include <string_view>

#include "engine/render/BodyPose.h"

namespace qm {

enum class BodyFigure { Humanoid, Brute, Slime, Flyer, Golem };
enum class BodyProp { None, Sword, Bow, Staff, Hammer, Shield };
enum class BodyHeadgear { None, Helmet, Hat, Horns, Hood };
inline constexpr std::initializer_list<const char*> kBodyFigureNames = {"Humanoid", "Brute", "Slime", "Flyer",
                                                                        "Golem"};
inline constexpr std::initializer_list<const char*> kBodyPropNames = {"None", "Sword", "Bow", "Staff", "Hammer",
                                                                      "Shield"};
inline constexpr std::initializer_list<const char*> kBodyHeadgearNames = {"None", "Helmet", "Hat", "Horns",
                                                                          "Hood"};

struct BodyLook {
    BodyFigure figure = BodyFigure::Humanoid;
    BodyProp prop = BodyProp::None;
    BodyHeadgear headgear = BodyHeadgear::None;
    Color bodyColor{0.8f, 0.8f, 0.8f, 1.f};
    Color accentColor{0.3f, 0.3f, 0.35f, 1.f};
};

// Fills `out` with the parts of `look` in animation state `state` at `time` seconds into it.
void PoseBody(const BodyLook& look, std::string_view state, float time, BodyPose& out);

}  // namespace qm
