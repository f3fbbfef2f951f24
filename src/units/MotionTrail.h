#pragma once
// The dodge's trail: while switched on, places a ghost of TargetSkinMesh's body every
// ExportSpeedDelay seconds, each a frozen snapshot of the pose of that moment that fades out on
// its own (MotionTrailRenderer). The actor manager points it at the main hero's body and switches
// the component on for a dodge and off at its end; switched off, the spawning routine keeps
// running but places nothing, so switching on again restarts it at once.
//
// Content: the spawner's children are its ghost slots. Child 0 is the ghost template (inactive,
// never shown); children 1 and up are ghosts, inactive while free, each with a MeshRenderer whose
// material fades by ValueName and a MotionTrailRenderer. The spawner starts switched off. When
// every ghost is busy a copy of the template joins as a new last child: ghosts only grow.
#include <string>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class MotionTrail : public qm::Component {
public:
    qm::Handle<qm::GameObject> TargetSkinMesh;  // carries a SkinnedMeshRenderer
    float ExportSpeedDelay = 0.1f;
    bool UseLifeTime = false;  // stop spawning EffectLifeTime seconds after switching on
    float EffectLifeTime = 3.f;
    std::string ValueName;  // the material float a ghost steps from 0 to 1
    float ValueTimeDelay = 0.1f;
    float ValueDetail = 0.1f;
    bool NeedObject = false;  // the last spawning pass placed a ghost

    void visit(qm::FieldVisitor& v) override;
    // With a body and a property name: (re)starts spawning, and the lifetime if used.
    void OnEnable() override;

    // Tries to place a ghost in child slot ArrayNum; true when it did.
    bool CreateTrailMotion(int ArrayNum);

private:
    qm::Routine Spawning();
    qm::Routine LifeTime();
    void Place(qm::GameObject& ghost);
};
