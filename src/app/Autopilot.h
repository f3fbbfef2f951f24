#pragma once
// Plays the main hero the way a player would, for the simulator and the window's demo mode. It
// only touches what a player touches: the joystick "Movement" (as a gamepad stick), and the keys
// of the HUD's dodge, switch, skill and level-up card buttons (their shortcuts), all through the
// input service, so a replay records its play like a player's. The game does not know it is there.
//
// Each frame, in order: pick a card when the level-up panel is shown; step out of an attack
// marker under the hero (dodging through it when the dodge is ready and the hero faces the way
// out); fire the skill when it is ready and a monster is near; hand the lead to a healthier hero
// when the main one is low; otherwise stand between the crystal and the monster nearest to it, at
// the hero's attack range (attacking happens by itself when the hero stands still), walking there
// along the nav mesh's path round the obstacles, backing off towards the crystal from monsters
// that come too close to a ranged hero.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "abilities/Ability.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class Actor;
class Guide2D;
class PlayerActor;
namespace qm {
class GameObject;
}

enum class CardPolicy { First, Random, Best };

class Autopilot : public qm::Component {
public:
    CardPolicy cards = CardPolicy::Best;

    // Cards picked, dodges and switches pressed: what the pilot did, for reports and tests.
    int picks = 0;
    int dodges = 0;
    int switches = 0;
    int skills = 0;
    Ability lastPick = Ability::MAX;  // the last card picked, and its worth when picked
    int lastWorth = 0;

    void Tick() override;

    // The worth of a card to the party as it stands now (higher is better; MAX, no card, is 0).
    int CardWorth(Ability type) const;

    // A zone an attack is about to strike: a disc, or a strip from `start` along `along`.
    struct Danger {
        qm::Vec3 start{0.f};
        qm::Vec3 along{0.f};  // unit, level; zero for a disc
        float length = 0.f;
        float radius = 0.f;   // the disc's radius, or half the strip's width
    };
    // The level direction out of the zone from `p`, or zero when `p` is outside it.
    static qm::Vec3 WayOut(const Danger& d, qm::Vec3 p, float margin);

private:
    bool PickCard();
    void CollectDangers();
    bool Evade(PlayerActor& hero);
    void FireSkill(PlayerActor& hero);
    void ConsiderSwitch(PlayerActor& hero);
    qm::Vec3 Position(PlayerActor& hero);
    // The level direction from `from` toward `goal`, round the obstacles when the nav mesh has a path.
    qm::Vec3 WayTo(qm::Vec3 from, qm::Vec3 goal);
    void Steer(qm::Vec3 worldDirection);
    qm::GameObject* HudObject(std::string_view path) const;
    // Presses the key of the button on that object; false when no key reaches it now.
    bool Press(qm::GameObject* buttonObject);

    std::vector<Danger> _dangers;
    std::vector<qm::Handle<Guide2D>> _guides;  // the attack guides in the scene at the last look
    std::vector<Guide2D*> _scan;               // reused by that look
    std::vector<qm::Vec3> _path;               // reused by WayTo
    // WayTo's last answer, for the same ends on the same mesh.
    qm::Vec3 _wayFrom{0.f}, _wayTo{0.f};
    uint64_t _wayMesh = 0;
    qm::Vec3 _way{0.f};
    bool _wayKnown = false;
    float _sinceGuideScan = 1e9f;              // look at once
    // Steer's level forward of the camera (a camera's forward is its rotation's alone), for the
    // rotation it was worked out from, or the world's when there was no camera.
    bool _forwardKnown = false;
    bool _forwardOfCamera = false;
    qm::Quat _forwardTurn{1.f, 0.f, 0.f, 0.f};
    qm::Vec3 _forward{0.f};
    std::string _held;  // the key pressed last frame, released this one
    float _sinceSwitch = 0.f;
    bool _holding = false;  // standing to attack: keeps standing until the target drifts well away
};
