/*
 * Keeps the crystal's hit points and shows them, its damage and its breaking. OnStart fills the
 * hit points, rents the bar and connects the death handler; the physics step then keeps the bar in
 * place. BeHit lowers the points, shakes the crystal and, on the hit that empties them, calls
 * Break, which swaps the looks and raises the death event. The pool, HUD and camera may each be
 * absent, and the step that needs them is then skipped.
 */
#include "units/Cristal.h"

#include <algorithm>
#include <cmath>

#include "battle/ActorManager.h"
#include "battle/HpBar.h"
#include "battle/MNUi.h"
#include "core/EffectPool.h"
#include "core/VfxEffect.h"
#include "engine/camera/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

QM_REGISTER_COMPONENT(Cristal);

namespace {
constexpr float kShakeSeconds = 0.1f;
constexpr float kShakeStrength = 0.2f;
constexpr float kStoneShakeStrength = 8.f;  // HUD canvas units
constexpr float kShakeVibrato = 30.f;
constexpr float kShakeRandomness = 90.f;
constexpr float kHpBarScale = 0.8f;
constexpr float kHpBarHeight = 7.f;
}  // namespace

// Looks only at the front of the player list, so it depends on the crystal being the first entry.
Actor* Cristal::Find() {
    ActorManager* manager = ActorManager::Instance();
    if (!manager || manager->_player.empty()) return nullptr;
    Actor* first = manager->_player.front().Get();
    return first && first->_unitType == UnitType::Cristal ? first : nullptr;
}

void Cristal::visit(qm::FieldVisitor& v) {
    Actor::visit(v);
    v.List("_hitEffect", _hitEffect);
    v.Ref("_childObj", _childObj);
}

void Cristal::OnStart() {
    // Hit points are set first because CreateHp passes them to the bar.
    _hp = kStartHp;
    _hpMax = kStartHp;
    CreateHp();
    if (ActorManager* manager = ActorManager::Instance()) DieEventHandler.Set(manager, &ActorManager::OnDieEventHandler);
}

void Cristal::PhysicsTick() { FollowHp(); }

void Cristal::CreateHp() {
    auto* pool = EffectPool::Instance();
    VfxEffect* effect = pool ? pool->RentalObject("UIPlayerHp") : nullptr;
    if (!effect) return;
    MNUi* ui = MNUi::Instance();
    effect->gameObject().SetParent(ui ? ui->_trHpBarParent.Get() : nullptr, false);
    effect->transform().SetLocalScale(qm::Vec3(kHpBarScale));
    _hpBar.Reset(effect->GetComponent<HpBar>());
    if (HpBar* bar = _hpBar.Get()) bar->SetValue(_hp, _hpMax);
    FollowHp();
}

void Cristal::FollowHp() {
    HpBar* bar = _hpBar.Get();
    MNUi* ui = MNUi::Instance();
    qm::Camera* camera = ui ? ui->_camera.Get() : nullptr;
    if (!bar || !camera) return;
    const qm::Vec3 p = transform().position();
    // The fixed height replaces the crystal's own y: a crystal at (3, 2, 5) has its bar aimed at
    // (3, 7, 5).
    bar->Follow(*camera, qm::Vec3(p.x, kHpBarHeight, p.z));
}

// Returns false only for a crystal already broken; an immortal one reports the hit as taken but
// loses nothing and does not shake.
bool Cristal::BeHit(float damage, Actor* /*attacker*/) {
    if (IsDead()) return false;
    if (_isImmortal) return true;  // the shield skill holds this
    // Fractions are dropped and the result stops at zero: with 5 points left, 7.9 damage counts as
    // 7 and leaves 0, while 0.9 takes nothing but still shakes.
    _hp = std::max(_hp - std::trunc(damage), 0.f);

    if (_hitShake.IsActive()) {
        _hitShake.Restart();
        _hitImgShake.Restart();
    } else {
        // Built once and kept, so a burst of hits restarts one shake instead of stacking many.
        _hitShake = qm::Tweens::ShakePosition(transform(), kShakeSeconds, kShakeStrength, kShakeVibrato,
                                              kShakeRandomness, false, true)
                        .SetAutoKill(false);
        MNUi* ui = MNUi::Instance();
        if (qm::GameObject* stone = ui ? ui->_shackStone.Get() : nullptr) {
            _hitImgShake = qm::Tweens::ShakePosition(stone->transform(), kShakeSeconds, kStoneShakeStrength,
                                                     kShakeVibrato, kShakeRandomness, false, true)
                               .SetAutoKill(false);
        }
    }
    UpdateHp();
    // Break runs once, since later hits leave at the IsDead check at the top.
    if (IsDead()) Break();
    return true;
}

void Cristal::Break() {
    if (_hitEffect.size() >= 2) {
        if (qm::GameObject* intact = _hitEffect[0].Get()) intact->SetActive(false);
        if (qm::GameObject* broken = _hitEffect[1].Get()) broken->SetActive(true);
    }
    if (HpBar* bar = _hpBar.Get()) {
        if (auto* pool = EffectPool::Instance()) pool->ReturnObject(bar->GetComponent<VfxEffect>());
    }
    DieEventHandler.Invoke(this);
    if (qm::GameObject* child = _childObj.Get()) child->SetActive(false);
}
