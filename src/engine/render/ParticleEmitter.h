#pragma once
// Particles for bursts and trails, simulated on the CPU in world space so they stay where they
// were emitted. Storage is sized to maxParticles once, so a running emitter allocates nothing.
// Emission: `burst` particles at each start of a cycle, `rateOverTime` per second while playing and
// `rateOverDistance` per unit the emitter moves (trails). Particles leave along the emitter's up,
// spread within `spreadAngle` degrees (180: every direction). The emitter keeps its own small
// random sequence: visual noise must not shift the game's seeded random stream.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ListRoom.h"
#include "engine/scene/Component.h"

namespace qm {

struct Particle {
    Vec3 position{0.f};
    Vec3 velocity{0.f};
    float age = 0.f;
    float lifetime = 1.f;
};

class ParticleEmitter : public Component {
public:
    bool playOnEnable = true;
    bool loop = false;
    float duration = 1.f;        // seconds of one cycle
    int burst = 0;               // particles at each cycle start
    float rateOverTime = 0.f;    // per second
    float rateOverDistance = 0.f;  // per world unit moved
    int maxParticles = 64;
    float lifetime = 0.8f;
    float speed = 3.f;
    float spreadAngle = 180.f;
    float shapeRadius = 0.f;
    float gravity = 0.f;         // units per second squared, downward
    float drag = 0.f;            // fraction of speed lost per second
    float startSize = 0.3f;
    float endSize = 0.f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};

    void visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    void Play();                    // restarts the cycle (and its burst)
    void Stop(bool clear = false);  // stops emitting; live particles finish unless cleared
    void Emit(int count);           // extra particles now, playing or not
    void Clear();
    bool isPlaying() const { return playing_; }
    bool isAlive() const { return playing_ || count_ > 0; }
    int particleCount() const { return count_; }
    const Particle* particles() const { return particles_.data(); }

    // Colour and size of a particle at its age, for the window.
    Color ColorAt(const Particle& p) const;
    float SizeAt(const Particle& p) const;

    // One simulation step in scaled seconds.
    void Advance(float dt);
    // One step of every emitter in `emitters` (the render system's each frame). A battle has
    // thousands of emitters, each with its particles somewhere else on the heap, and a step waits
    // on memory more than it computes: the emitters a few places ahead are asked for early.
    static void AdvanceAll(const std::vector<ParticleEmitter*>& emitters, float dt);

private:
    void Reserve();
    // How far below the emitter's up the spread cone reaches (1 - its cosine): the same for
    // every particle of a batch, so a batch works it out once rather than per particle.
    float ConeDepth() const;
    void Spawn(const Vec3& origin, const Quat& rotation, float coneDepth);
    float Next01();

    std::vector<Particle> particles_;  // first count_ are alive
    int count_ = 0;
    bool playing_ = false;
    float cycleTime_ = 0.f;
    float timeCarry_ = 0.f;
    float distanceCarry_ = 0.f;
    Vec3 lastPosition_{0.f};
    uint32_t seed_ = 0;
    ListRoom<ParticleEmitter> room_;
};

}  // namespace qm
