/*
 * Moves its object round a horizontal circle at a steady speed, keeping only the angle between
 * frames and deriving position and heading from it.
 */
#include "frontend/demo/DemoWalker.h"

#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Time.h"

namespace qm {

QM_REGISTER_COMPONENT(DemoWalker);

void DemoWalker::visit(FieldVisitor& v) {
    v.Field("centre", centre);
    v.Field("radius", radius);
    v.Field("speed", speed);
    v.Field("phase", phase);
}

void DemoWalker::OnStart() {
    angle_ = glm::radians(phase);
    if (auto* body = GetComponent<SkinnedMeshRenderer>()) body->SetPoseState("Run");
}

void DemoWalker::Tick() {
    if (radius <= 0.f) return;
    // Speed over radius is the turning rate: 2 units per second at radius 4 give 0.5 radians per
    // second.
    angle_ += speed / radius * Time::DeltaTime();
    // Ring points as the game lays them out: sin for x, cos for z.
    const Vec3 at = centre + Vec3(std::sin(angle_), 0.f, std::cos(angle_)) * radius;
    // The heading is the derivative of the position by angle, flipped for negative speed. At angle
    // 0 the object stands at +z and faces +x.
    const Vec3 heading = Vec3(std::cos(angle_), 0.f, -std::sin(angle_)) * (speed >= 0.f ? 1.f : -1.f);
    transform().SetPosition(at);
    transform().SetRotation(LookRotation(heading));
}

}  // namespace qm
