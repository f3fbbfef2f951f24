#pragma once
// The battle's registry of combatants and owner of the party: the player side (crystal first,
// then heroes in joining order) and the living monsters; the nearest-enemy queries every
// attacker asks; which hero is main and which follow; the dodge and the skill button; and every
// death — pooling the dead, handing the main role on, ending the battle once.
//
// Ticks before the actors it serves (the dodge cooldown): registered with execution order -100.
#include <vector>

#include "actors/Actor.h"
#include "core/MonoSingleton.h"
#include "engine/core/Math.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Delegate.h"
#include "engine/scene/Handle.h"

class MotionTrail;
class PlayerActor;
namespace qm {
class Button;
class GameObject;
}  // namespace qm

class ActorManager : public MonoSingleton<ActorManager> {
public:
    qm::Delegate<void(int)> OnAddPlayerHandler;  // hero cards raise it; set to InitActor at start
    qm::Delegate<void()> OnGameOverHandler;      // set by the HUD; opens the result popup
    std::vector<qm::Handle<Actor>> _player;      // the crystal (element 0), then heroes
    std::vector<qm::Handle<Actor>> _monster;     // living monsters in spawning order
    qm::Handle<Actor> _currentPlayer;            // the main hero
    int _currentPlayerIdx = 1;                   // position of the main hero in _player
    qm::Handle<MotionTrail> _motionPlayer;       // the dodge's ghost trail
    qm::Handle<qm::Button> _btnSkill;
    qm::Handle<qm::GameObject> _playerSpawnPos;  // joining heroes are placed here
    bool _isDodgeOn = false;
    float _maxDodgeTimer = 2.f;  // every hero's InitActor sets 0.7
    float _currentDodgeTimer = 0.f;

    void visit(qm::FieldVisitor& v) override;
    void OnStart() override;
    void OnDestroy() override;
    void Tick() override;

    void InitActor(int idx);
    void ActorSetting(Actor* actor, bool isMain);
    void AcotorAbilityUp(PlayerActor* player, bool rePlayer);
    void CommonPlayer(PlayerActor* player);
    void OnDieEventHandler(Actor* deadActor);
    qm::Routine ViewGameOverUi();
    void SetCurrentPlayer();
    void OnClickSwichPlayer();
    void OnClickDodge();
    void OnClickSkill(PlayerActor* actor);
    void SetSkillBtn(PlayerActor* actor);
    float CalculateDodgeCool() const;

    // Nearest living enemy of side aType; ties keep the earlier entry; a candidate exactly at
    // the range is found; inactive candidates count. myActor is not used.
    Actor* GetNearstEnemy(AllianceType aType, qm::Vec3 myPos, float recognitionRange, Actor* myActor = nullptr) const;
    // Living, active enemies strictly inside the range, in list order (not sorted).
    std::vector<qm::Handle<Actor>> GetNearstEnemys(AllianceType myType, qm::Vec3 myPos, float recognitionRange) const;
    // The same selection into `out` (cleared first), for callers that reuse a list.
    void GetNearstEnemys(AllianceType myType, qm::Vec3 myPos, float recognitionRange,
                         std::vector<qm::Handle<Actor>>& out) const;
    // A random living, active enemy whose body edge is strictly inside the range, or none.
    Actor* GetRandomNearstEnemy(AllianceType aType, qm::Vec3 myPos, float recognitionRange);

private:
    const std::vector<qm::Handle<Actor>>* Candidates(AllianceType aType) const;

    bool _gameOverStarted = false;             // the battle ends once
    std::vector<qm::Handle<Actor>> _randomPick;  // reused by GetRandomNearstEnemy
};
