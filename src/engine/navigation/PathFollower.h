#pragma once
// Moves its object along a path to a destination, as an agent of the navigation crowd, in the
// physics steps (so in scaled time, standing still at time scale 0). While `canMove` is off the
// agent stands in place (others still steer around it); a destination set meanwhile is taken up
// when it is switched back on. An agent with nowhere to go (none given, arrived, or held) is not
// steered at all: it stands where it is, and walking agents go round it without pushing it.
// Disabling the component or deactivating its object takes the agent out of the crowd; it
// rejoins where the object stands. Values below their floor are clamped:
// maxSpeed, acceleration >= 0; radius, height >= 0.05.
#include "engine/core/Math.h"
#include "engine/scene/ServiceSlot.h"
#include "engine/scene/Component.h"

namespace qm {

class PathFollower : public Component {
public:
    bool canMove = true;
    float maxSpeed = 3.5f;
    float acceleration = 20.f;
    float radius = 0.5f;
    float height = 2.f;
    float endReachedDistance = 0.2f;
    bool avoidance = true;       // crowd avoidance and separation from other agents
    // How many velocities the crowd tries each step to get past the others (with avoidance on):
    // Low about half of Medium, enough to unlock head-on pairs and for a crowd of monsters;
    // High about twice, for an agent that must thread through a crowd. Set from code outside
    // the three, the nearest one is taken.
    enum class AvoidanceQuality { Low, Medium, High };
    AvoidanceQuality avoidanceQuality = AvoidanceQuality::Medium;
    bool updateRotation = true;  // face the direction of travel
    // Off: the crowd steers the agent (path, avoidance, separation) but leaves its object where
    // it is; the logic moves the object itself (a mover sliding along walls with velocity()),
    // and the agent takes the object's position up at the next step, walking its path along
    // with it. On: the crowd moves the object.
    bool updatePosition = true;

    void visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    const Vec3& destination() const { return destination_; }
    // Taken up at the next physics step. A destination off the mesh leads to the nearest
    // reachable point; NaN is logged and ignored. A destination that drifts less than 1 unit from
    // the last planned one moves the end of the current path instead of planning a new one, so
    // a crowd chasing moving targets does not search every step.
    void SetDestination(const Vec3& p);
    // Plans a new path to the current destination at the next physics step, however little the
    // destination moved. Nothing happens without a destination.
    void Repath();
    bool hasDestination() const { return hasDestination_; }
    bool reachedDestination() const { return reached_; }
    float remainingDistance() const { return remaining_; }
    const Vec3& velocity() const { return velocity_; }
    bool onNavMesh() const { return onMesh_; }

private:
    friend class NavigationWorld;
    Vec3 destination_{0.f};
    bool hasDestination_ = false;
    bool destinationDirty_ = false;
    bool repath_ = false;
    bool reached_ = false;
    bool onMesh_ = false;
    float remaining_ = 0.f;
    Vec3 velocity_{0.f};
    ServiceSlot slot_;
};

}  // namespace qm
