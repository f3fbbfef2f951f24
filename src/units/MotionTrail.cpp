#include "units/MotionTrail.h"

#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "units/MotionTrailRenderer.h"

QM_REGISTER_COMPONENT(MotionTrail);

void MotionTrail::visit(qm::FieldVisitor& v) {
    v.Ref("TargetSkinMesh", TargetSkinMesh);
    v.Field("ExportSpeedDelay", ExportSpeedDelay);
    v.Field("UseLifeTime", UseLifeTime);
    v.Field("EffectLifeTime", EffectLifeTime);
    v.Field("ValueName", ValueName);
    v.Field("ValueTimeDelay", ValueTimeDelay);
    v.Field("ValueDetail", ValueDetail);
    v.Field("NeedObject", NeedObject);
}

void MotionTrail::OnEnable() {
    if (!TargetSkinMesh || ValueName.empty()) return;
    StopAllRoutines();
    StartRoutine(Spawning());
    if (UseLifeTime) StartRoutine(LifeTime());
}

qm::Routine MotionTrail::Spawning() {
    for (;;) {
        NeedObject = false;
        // The bound is re-read: a pass may add a ghost slot.
        for (int ArrayNum = 1; ArrayNum <= gameObject().childCount(); ++ArrayNum) {
            NeedObject = CreateTrailMotion(ArrayNum);
            if (NeedObject) break;
        }
        co_await qm::Wait(ExportSpeedDelay);
    }
}

qm::Routine MotionTrail::LifeTime() {
    co_await qm::Wait(EffectLifeTime);
    StopAllRoutines();  // placed ghosts finish their own fades
}

bool MotionTrail::CreateTrailMotion(int ArrayNum) {
    // Switched off (a dodge is over) or the body gone: the routine idles.
    if (!enabled() || !TargetSkinMesh || ArrayNum < 1) return false;
    qm::GameObject& spawner = gameObject();
    const int count = spawner.childCount();
    if (ArrayNum < count) {
        qm::GameObject& slot = *spawner.GetChild(ArrayNum);
        if (!slot.activeSelf()) {
            Place(slot);
            return true;
        }
        if (ArrayNum < count - 1) return false;  // busy: the caller tries the next slot
        // The last slot is busy: a new copy joins and is the caller's next, free slot.
        qm::World::Current().Instantiate(*spawner.GetChild(0), &spawner).SetActive(false);
        return false;
    }
    // No such slot: only a spawner holding nothing but the template gets here. Its new copy is
    // this very slot and is used at once; asking for the next slot instead would add copies
    // without end.
    if (count < 1) return false;
    qm::GameObject& copy = qm::World::Current().Instantiate(*spawner.GetChild(0), &spawner);
    copy.SetActive(false);
    Place(copy);
    return true;
}

void MotionTrail::Place(qm::GameObject& ghost) {
    const qm::Transform& body = TargetSkinMesh->transform();
    ghost.transform().SetPosition(body.position());
    ghost.transform().SetRotation(body.rotation());
    if (auto* trail = ghost.GetComponent<MotionTrailRenderer>()) {
        trail->SkinMesh.Reset(TargetSkinMesh->GetComponent<qm::SkinnedMeshRenderer>());
        trail->ValueName = ValueName;
        trail->ValueTimeDelay = ValueTimeDelay;
        trail->ValueDetail = ValueDetail;
    }
    ghost.SetActive(true);  // starts its fade
}
