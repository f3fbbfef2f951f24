#pragma once
// The battle HUD. For now it holds only what the battle itself needs: the HP bar parent and the
// HUD camera that places bars and numbers, the stone image shaken when the crystal is hit, and
// the boss bar callbacks. The banner, level-up panel, boss bar, options, result popup and
// camera rig come with the rest of the HUD later.
#include "core/MonoSingleton.h"
#include "engine/scene/Delegate.h"
#include "engine/scene/Handle.h"

namespace qm {
class Camera;
class GameObject;
}  // namespace qm

class MNUi : public MonoSingleton<MNUi> {
public:
    qm::Delegate<void(float, float)> OnBossHpHandler;  // (hp, maxHp), raised by a boss per hit
    qm::Delegate<void()> OnBossHpDieHandler;           // raised by a boss when it dies
    qm::Handle<qm::Camera> _camera;                    // HUD camera for world-to-screen
    qm::Handle<qm::GameObject> _trHpBarParent;         // parent of every HP bar
    qm::Handle<qm::GameObject> _shackStone;            // stone image shaken on crystal hits

    void visit(qm::FieldVisitor& v) override;
};
