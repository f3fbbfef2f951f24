#pragma once
// The template half of check-content. In a world of its own it reads the spec tables, every
// template and the battle scene of a content folder, and lists what would break a battle:
//  - a hero or monster Name of the tables without a template, or whose template is not a hero
//    (PlayerActor) / monster (EnemyActor), or whose `_idx` or side does not match its row;
//  - a pool key that the battle logic or a template names (projectile, hit effect and effect
//    names) but no pool of the battle scene serves, or that the wrong pool serves;
//  - an animation state an actor class plays, or an attack event it waits for, missing from its
//    controller; an animator without the event sender that relays its events;
//  - a sound the logic plays or a template names (`_sound`) without a clip: no source of that
//    name in the MGSound template, or no clip file for the source;
//  - a template or the scene that does not load at all (its own error, as the loader gives it).
// Each problem names the file it is about. A folder without templates/ (tables only) has no
// template checks.
#include <filesystem>
#include <vector>

#include "data/SpecProblem.h"

class TemplateChecker {
public:
    static constexpr const char* kBattleScene = "SampleScene 1";

    static std::vector<SpecProblem> Check(const std::filesystem::path& contentDir);
};
