#include "units/BossEnemy.h"

#include "battle/MNUi.h"
#include "engine/navigation/PathFollower.h"

void BossEnemy::InitActor() {
    RangeEnemy::InitActor();
    _isSkillOn = false;
    _skillTimer = 0.f;
    // The boss bar starts here; EnemyActor raises the per-hit and death handlers.
    if (MNUi* ui = MNUi::Instance()) ui->OnBossHpInitHandler.Invoke();
}

void BossEnemy::Tick() {
    EnemyActor::Tick();
    // A dead boss waits for its pool: its timer must not start a skill on the body.
    if (IsDead()) return;
    SkillCool();
}

void BossEnemy::SetMove() {
    if (_isSkillOn) return;
    RangeEnemy::SetMove();
}

void BossEnemy::OnAniEvent_SkillEnd() {
    _isSkillOn = false;
    SetPathMove(true);
    SetState(ActorState::Idle);
    AttackDelayCheck();
}

qm::Routine BossEnemy::OnSkill() {
    SetState(ActorState::Skill);
    co_return;
}

qm::Routine BossEnemy::SkillEndAfter(float seconds) {
    co_await qm::Wait(seconds);
    SetAnim("SkillEnd");
}

void BossEnemy::SetPathMove(bool on) {
    if (qm::PathFollower* path = _aiPath.Get()) path->canMove = on;
}
