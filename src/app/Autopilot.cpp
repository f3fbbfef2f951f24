#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "abilities/SelectCell.h"
#include "actors/PlayerActor.h"
#include "core/ButtonShortcut.h"
#include "battle/ActorManager.h"
#include "battle/MNUi.h"
#include "core/VfxEffect.h"
#include "data/SpecManager.h"
#include "engine/camera/Camera.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/input/InputButton.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "units/EnemyActor.h"
#include "units/Guide2D.h"
#include "units/RangeEnemy.h"

namespace {

// Geometry of the markers, from their templates: "SolidArea" is a disc 3 units across at scale
// 1; "LineArea" a strip 0.9 wide growing to 13 along its forward axis.
constexpr float kSolidAreaRadius = 1.5f;
constexpr float kLineHalfWidth = 0.45f;
constexpr float kLineLength = 13.f;
// Left to the implementer: how the pilot plays. Chosen by watching it; each is one knob.
constexpr float kDangerMargin = 0.6f;     // how far past a marker's edge the hero steps
constexpr float kDodgeFacing = 0.7f;      // cos of the largest angle between facing and way out to dodge
constexpr float kSkillReach = 1.5f;       // fire the skill with a monster within this many attack ranges
constexpr float kSwitchBelow = 0.35f;     // hand the lead on below this share of HP...
constexpr float kSwitchMargin = 0.25f;    // ...to a hero with this much more of its own
constexpr float kSwitchPause = 3.f;       // game seconds between two switches
constexpr float kStandAt = 0.85f;         // stand at this share of the attack range
constexpr float kStandSlack = 1.25f;      // keep standing until the target is this much farther
constexpr float kRangedHero = 3.f;        // attack ranges above this are ranged heroes
constexpr float kTooClose = 0.45f;        // a ranged hero backs off inside this share of its range
constexpr float kLeash = 12.f;            // with nothing near the crystal, stay this close to it
constexpr float kGuideScanEvery = 0.25f;  // game seconds between two looks for attack guides
constexpr float kCornerReached = 0.3f;    // a path corner this near is passed: head for the next

// Equal bit for bit (a cached answer is reused only for the very inputs it was made from).
bool SameBits(const qm::Vec3& a, const qm::Vec3& b) { return std::memcmp(&a, &b, sizeof(qm::Vec3)) == 0; }

bool IsZero(qm::Vec3 v) { return qm::SqrMagnitude(v) < 1e-10f; }

qm::Vec3 Level(qm::Vec3 v) { return qm::Vec3(v.x, 0.f, v.z); }

qm::Vec3 Unit(qm::Vec3 v) {
    const float n = qm::Magnitude(v);
    return n < 1e-5f ? qm::Vec3(0.f) : v / n;
}

bool Alive(const Actor* a) { return a && !a->IsDead() && a->gameObject().activeInHierarchy(); }

float HpShare(const Actor& a) { return a._hpMax > 0.f ? a._hp / a._hpMax : 0.f; }

// The hero's spec name, which is also the title of its card.
std::string HeroName(const Actor& hero) {
    const HeroSpec* row = SpecManager::GetHeroSpec(hero._idx);
    return row ? row->Name : std::string();
}

}  // namespace

qm::Vec3 Autopilot::WayOut(const Danger& d, qm::Vec3 p, float margin) {
    const qm::Vec3 rel = Level(p - d.start);
    if (IsZero(d.along)) {
        const float r = qm::Magnitude(rel);
        if (r >= d.radius + margin) return qm::Vec3(0.f);
        // At the very centre every way out is as short; take +x.
        return r < 1e-4f ? qm::Vec3(1.f, 0.f, 0.f) : rel / r;
    }
    const float t = glm::dot(rel, d.along);
    if (t < -margin || t > d.length + margin) return qm::Vec3(0.f);
    const qm::Vec3 side = rel - d.along * t;
    const float s = qm::Magnitude(side);
    if (s >= d.radius + margin) return qm::Vec3(0.f);
    // Out sideways: the strip is long and thin, so the short way is across it.
    return s < 1e-4f ? qm::Vec3(d.along.z, 0.f, -d.along.x) : side / s;
}

int Autopilot::CardWorth(Ability type) const {
    const ActorManager* manager = ActorManager::Instance();
    if (!manager) return 0;
    switch (type) {
        case Ability::MAX: return 0;
        case Ability::CristalHp: {
            const Actor* crystal = manager->_player.empty() ? nullptr : manager->_player[0].Get();
            return crystal && HpShare(*crystal) < 0.5f ? 90 : 30;
        }
        case Ability::Hp: {
            const Actor* main = manager->_currentPlayer.Get();
            return main && HpShare(*main) < 0.5f ? 80 : 40;
        }
        case Ability::AttackPower: return 70;
        case Ability::SkillCool: return 35;
        default: break;
    }
    // A hero card: a new hero adds a whole fighter, an old one only grows.
    for (int card = 0; card < 10; ++card) {
        Ability cardType;
        std::string title;
        if (!SelectCell::CardOf(card, cardType, title) || cardType != type) continue;
        for (size_t i = 1; i < manager->_player.size(); ++i)
            if (const Actor* hero = manager->_player[i].Get(); hero && HeroName(*hero) == title) return 60;
        return 100;
    }
    return 50;
}

bool Autopilot::PickCard() {
    const MNUi* hud = MNUi::Instance();
    const qm::GameObject* panel = hud ? hud->_uiSelect.Get() : nullptr;
    if (!panel || !panel->activeInHierarchy()) return false;
    std::vector<qm::GameObject*> shown;
    std::vector<Ability> types;
    for (const qm::Handle<SelectCell>& cell : hud->_selectCell) {
        SelectCell* card = cell.Get();
        if (!card || !card->gameObject().activeInHierarchy()) continue;
        shown.push_back(&card->gameObject());
        types.push_back(card->_type);
    }
    if (shown.empty()) return false;
    size_t choice = 0;
    if (cards == CardPolicy::Random) {
        choice = static_cast<size_t>(qm::Random::RandomInt(0, static_cast<int>(shown.size())));
    } else if (cards == CardPolicy::Best) {
        int best = -1;
        for (size_t i = 0; i < types.size(); ++i)
            if (const int w = CardWorth(types[i]); w > best) best = w, choice = i;  // ties keep the first
    }
    if (!Press(shown[choice])) return false;
    lastPick = types[choice];
    lastWorth = CardWorth(lastPick);
    ++picks;
    return true;
}

void Autopilot::CollectDangers() {
    _dangers.clear();
    const ActorManager* manager = ActorManager::Instance();
    if (!manager) return;
    for (const qm::Handle<Actor>& h : manager->_monster) {
        const auto* monster = qm::ComponentCast::To<const EnemyActor>(h.Get());
        const VfxEffect* marker = monster ? monster->_area.Get() : nullptr;
        if (!marker || !marker->gameObject().activeInHierarchy()) continue;
        const qm::Transform& t = marker->transform();
        Danger d;
        d.start = t.position();
        if (qm::ComponentCast::To<const RangeEnemy>(monster) && marker->gameObject().name.rfind("LineArea", 0) == 0) {
            d.along = Unit(Level(t.forward()));
            d.length = kLineLength;
            d.radius = kLineHalfWidth;
        } else {
            d.radius = kSolidAreaRadius * t.localScale().x;
        }
        _dangers.push_back(d);
    }
    // Attack guides shown by shots: a strip of the guide's width and length along its forward.
    // Looking through the whole scene for them is dear, so the pilot looks again only now and
    // then (as a player's eye would) and watches the ones it knows every frame.
    _sinceGuideScan += qm::Time::DeltaTime();
    if (_sinceGuideScan >= kGuideScanEvery) {
        _sinceGuideScan = 0.f;
        _guides.clear();
        // Most battles show no guide at all: with none alive anywhere, the look would find none.
        if (Guide2D::LiveCount() > 0) {
            _scan.clear();
            qm::World::Current().FindObjectsOfType(_scan);
            for (Guide2D* g : _scan) _guides.emplace_back(g);
        }
    }
    for (const qm::Handle<Guide2D>& h : _guides) {
        const Guide2D* guide = h.Get();
        if (!guide || !guide->gameObject().activeInHierarchy() || guide->_size.y <= 0.f) continue;
        Danger d;
        d.start = guide->transform().position();
        d.along = Unit(Level(guide->transform().forward()));
        d.length = guide->_size.y;
        d.radius = guide->_size.x * 0.5f;
        if (!IsZero(d.along)) _dangers.push_back(d);
    }
}

bool Autopilot::Evade(PlayerActor& hero) {
    if (_dangers.empty()) return false;  // most frames: nothing to step out of
    const qm::Vec3 p = hero.transform().position();
    qm::Vec3 out(0.f);
    for (const Danger& d : _dangers) out += WayOut(d, p, kDangerMargin);
    out = Unit(out);
    if (IsZero(out)) return false;
    Steer(out);
    ActorManager* manager = ActorManager::Instance();
    const qm::Vec3 facing = Unit(Level(hero.transform().forward()));
    if (manager && manager->_isDodgeOn && glm::dot(facing, out) >= kDodgeFacing) {
        if (Press(HudObject("HudControls/BtnDodge"))) ++dodges;
    }
    return true;
}

void Autopilot::FireSkill(PlayerActor& hero) {
    if (!hero._isSkillReady) return;
    const ActorManager* manager = ActorManager::Instance();
    qm::Button* skill = manager ? manager->_btnSkill.Get() : nullptr;
    if (!skill || !skill->interactable) return;
    const Actor* near = manager->GetNearstEnemy(AllianceType::Player, hero.transform().position(),
                                                std::max(hero._attackRange * kSkillReach, 1.f));
    if (!Alive(near)) return;
    if (Press(&skill->gameObject())) ++skills;
}

void Autopilot::ConsiderSwitch(PlayerActor& hero) {
    _sinceSwitch += qm::Time::DeltaTime();
    if (_sinceSwitch < kSwitchPause || HpShare(hero) >= kSwitchBelow) return;
    const ActorManager* manager = ActorManager::Instance();
    if (!manager) return;
    // The switch hands the lead to the next hero in joining order, so judge that one.
    const size_t n = manager->_player.size();
    if (n <= 2) return;
    size_t next = static_cast<size_t>(manager->_currentPlayerIdx) + 1;
    if (next >= n) next = 1;
    const Actor* other = manager->_player[next].Get();
    if (!Alive(other) || HpShare(*other) < HpShare(hero) + kSwitchMargin) return;
    if (Press(HudObject("HudControls/BtnSwitch"))) {
        ++switches;
        _sinceSwitch = 0.f;
    }
}

qm::Vec3 Autopilot::Position(PlayerActor& hero) {
    const ActorManager* manager = ActorManager::Instance();
    const Actor* crystal = manager && !manager->_player.empty() ? manager->_player[0].Get() : nullptr;
    const qm::Vec3 p = Level(hero.transform().position());
    const qm::Vec3 c = crystal ? Level(crystal->transform().position()) : p;
    // The threat is the monster nearest the crystal; ranged ones shoot from afar, so they count
    // as a little nearer than they stand.
    const Actor* target = nullptr;
    float best = 0.f;
    for (const qm::Handle<Actor>& h : manager->_monster) {
        const Actor* m = h.Get();
        if (!Alive(m)) continue;
        float d = qm::Distance(Level(m->transform().position()), c);
        if (qm::ComponentCast::To<const RangeEnemy>(m)) d -= m->_attackRange * 0.5f;
        if (!target || d < best) target = m, best = d;
    }
    if (!target) {
        _holding = false;
        return qm::Distance(p, c) > kLeash ? Unit(c - p) : qm::Vec3(0.f);
    }
    const qm::Vec3 t = Level(target->transform().position());
    const float range = hero._attackRange + target->_bodyRadius;
    const float d = qm::Distance(p, t);
    if (hero._attackRange > kRangedHero && d < range * kTooClose && !qm::ComponentCast::To<const RangeEnemy>(target)) {
        _holding = false;
        // Back off towards the crystal, and sideways when already at it.
        const qm::Vec3 away = Unit(p - t);
        return Unit(away + Unit(c - p) * 0.5f);
    }
    if (d <= range * (_holding ? kStandSlack * kStandAt : kStandAt)) {
        _holding = true;
        return qm::Vec3(0.f);
    }
    _holding = false;
    // Come at it from the crystal's side: aim at the point between them at the standing range.
    const qm::Vec3 spot = t + Unit(c - t) * std::min(range * kStandAt, qm::Distance(c, t));
    return WayTo(p, qm::Distance(p, spot) > 0.5f ? spot : t);
}

qm::Vec3 Autopilot::WayTo(qm::Vec3 from, qm::Vec3 goal) {
    // Along the nav mesh's path, as a player walks round a pillar rather than into it: straight
    // at the goal, the hero could stand pressed against an obstacle for the rest of the battle.
    qm::NavigationWorld* navigation = qm::World::Current().FindSystem<qm::NavigationWorld>();
    if (!navigation) return Unit(goal - from);
    // The way is the path's alone, so the same ends on the same mesh give the same way: a frame
    // without a physics step moves neither the hero nor the monsters (one in six at 60 frames
    // and 50 steps a second). The ends are compared first: the mesh's version costs a look at
    // every geometry, and the query itself reports the version it answered on.
    if (_wayKnown && SameBits(_wayFrom, from) && SameBits(_wayTo, goal) && navigation->MeshVersion() == _wayMesh)
        return _way;
    _wayFrom = from;
    _wayTo = goal;
    navigation->FindPath(from, goal, _path, &_wayMesh);
    _wayKnown = true;
    _way = Unit(goal - from);
    for (size_t i = 1; i < _path.size(); ++i)
        if (qm::Distance(Level(_path[i]), from) > kCornerReached) {
            _way = Unit(Level(_path[i]) - from);
            break;
        }
    return _way;
}

void Autopilot::Steer(qm::Vec3 worldDirection) {
    // The hero reads the stick against the camera's level forward and right. The camera follows
    // the hero but seldom turns: its level forward is worked out again only when it turned.
    const qm::Camera* camera = qm::Camera::main();
    const qm::Quat turn = camera ? camera->transform().rotation() : qm::Quat(1.f, 0.f, 0.f, 0.f);
    if (!_forwardKnown || _forwardOfCamera != (camera != nullptr) || std::memcmp(&turn, &_forwardTurn, sizeof turn) != 0) {
        _forward = Unit(Level(camera ? camera->transform().forward() : qm::kForward));
        _forwardKnown = true;
        _forwardOfCamera = camera != nullptr;
        _forwardTurn = turn;
    }
    const qm::Vec3 forward = _forward;
    const qm::Vec3 right(forward.z, 0.f, -forward.x);
    qm::Input::System().GamepadStick(qm::Vec2(glm::dot(worldDirection, right), glm::dot(worldDirection, forward)));
}

qm::GameObject* Autopilot::HudObject(std::string_view path) const {
    const size_t slash = path.find('/');
    qm::GameObject* root = qm::World::Current().FindObject(path.substr(0, slash));
    return root && slash != std::string_view::npos ? root->Find(path.substr(slash + 1)) : root;
}

bool Autopilot::Press(qm::GameObject* buttonObject) {
    // A player's key for that button: the shortcut on it names the input button, whose first
    // key the pilot presses for one frame. So the press goes through the input service (and is
    // recorded in a replay) and clicks only what a player's key would reach.
    const ButtonShortcut* shortcut = buttonObject ? buttonObject->GetComponent<ButtonShortcut>() : nullptr;
    if (!shortcut || !shortcut->IsReachable() || !_held.empty()) return false;
    const qm::InputButton* input = qm::Input::System().FindButton(shortcut->_button);
    if (!input || input->keys().empty()) return false;
    _held = input->keys().front();
    qm::Input::System().KeyDown(_held);
    return true;
}

void Autopilot::Tick() {
    // Last frame's key comes up: one press per frame at most, as a thumb would.
    if (!_held.empty()) {
        qm::Input::System().KeyUp(_held);
        _held.clear();
        return;
    }
    if (PickCard()) return;
    ActorManager* manager = ActorManager::Instance();
    auto* hero = manager ? qm::ComponentCast::To<PlayerActor>(manager->_currentPlayer.Get()) : nullptr;
    if (!hero || hero->IsDead()) {
        Steer(qm::Vec3(0.f));
        return;
    }
    CollectDangers();
    if (Evade(*hero)) return;
    FireSkill(*hero);
    ConsiderSwitch(*hero);
    Steer(Position(*hero));
}
