/*
 * Simulates particles in a pool whose first count_ entries are alive: a spawn appends at count_,
 * and a death moves the last live particle into the gap, so order is not kept. Advance moves the
 * live particles first and emits afterwards, so a new particle stays at its spawn point until the
 * next step. Reserve runs on enable, Play and Emit, which is when a changed maxParticles takes
 * effect.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

namespace qm {

QM_REGISTER_COMPONENT(ParticleEmitter);

namespace {
uint32_t g_nextSeed = 0x9e3779b9u;
constexpr int kParticleLimit = 4096;
}  // namespace

void ParticleEmitter::visit(FieldVisitor& v) {
    v.Field("playOnEnable", playOnEnable);
    v.Field("loop", loop);
    v.Field("duration", duration);
    v.Field("burst", burst);
    v.Field("rateOverTime", rateOverTime);
    v.Field("rateOverDistance", rateOverDistance);
    v.Field("maxParticles", maxParticles);
    v.Field("lifetime", lifetime);
    v.Field("speed", speed);
    v.Field("spreadAngle", spreadAngle);
    v.Field("shapeRadius", shapeRadius);
    v.Field("gravity", gravity);
    v.Field("drag", drag);
    v.Field("startSize", startSize);
    v.Field("endSize", endSize);
    v.Field("startColor", startColor);
    v.Field("endColor", endColor);
}

void ParticleEmitter::OnEnable() {
    RenderSystem::Enlist(this);
    // Stepping the shared seed gives emitters enabled one after another different sequences, while
    // the same order of enabling from program start repeats them.
    seed_ = (g_nextSeed += 0x6d2b79f5u);
    count_ = 0;  // a copy of a live emitter starts empty
    Reserve();
    if (playOnEnable) Play();
}

void ParticleEmitter::OnDisable() {
    RenderSystem::Delist(this);
    playing_ = false;
    count_ = 0;
}

void ParticleEmitter::Reserve() {
    if (maxParticles < 0 || maxParticles > kParticleLimit) {
        Log::Warning("ParticleEmitter on '" + gameObject().name + "': maxParticles " + std::to_string(maxParticles) +
                     " is outside 0.." + std::to_string(kParticleLimit) + ", clamped");
        maxParticles = std::clamp(maxParticles, 0, kParticleLimit);
    }
    // Resizing can move the storage, so a pointer from particles() must not be held across Play,
    // Emit or enabling. Shrinking drops the particles at the end, and count_ is cut to match.
    if (particles_.size() != static_cast<size_t>(maxParticles)) particles_.resize(static_cast<size_t>(maxParticles));
    count_ = std::min(count_, maxParticles);
}

void ParticleEmitter::Play() {
    Reserve();
    playing_ = true;
    cycleTime_ = 0.f;
    timeCarry_ = 0.f;
    distanceCarry_ = 0.f;
    // Without this, the first step would count the way from the last known position as distance
    // travelled and lay a trail along it.
    lastPosition_ = transform().position();
    Emit(burst);
}

void ParticleEmitter::Stop(bool clear) {
    playing_ = false;
    if (clear) Clear();
}

void ParticleEmitter::Clear() { count_ = 0; }

void ParticleEmitter::Emit(int count) {
    Reserve();
    const Vec3 origin = transform().position();
    const Quat rotation = transform().rotation();
    const float coneDepth = ConeDepth();
    for (int i = 0; i < count; ++i) Spawn(origin, rotation, coneDepth);
}

float ParticleEmitter::Next01() {
    // xorshift32: tiny, repeatable, and apart from the game's random source.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The top 24 bits fit a float exactly, so the result runs from 0 up to but never reaching 1.
    return static_cast<float>(seed_ >> 8) * (1.f / 16777216.f);
}

float ParticleEmitter::ConeDepth() const {
    // 0 degrees gives 0 (straight up), 90 gives 1 (a half sphere) and 180 gives 2 (all
    // directions).
    return 1.f - std::cos(glm::radians(std::clamp(spreadAngle, 0.f, 180.f)));
}

void ParticleEmitter::Spawn(const Vec3& origin, const Quat& rotation, float coneDepth) {
    // A full emitter drops new particles rather than overwriting live ones mid-flight.
    if (count_ >= static_cast<int>(particles_.size())) return;
    Particle& p = particles_[static_cast<size_t>(count_++)];
    // Drawing the cosine evenly, not the angle, spreads directions evenly over the cone's cap; an
    // even angle would crowd them around the axis.
    const float cosA = 1.f - Next01() * coneDepth;
    const float sinA = std::sqrt(std::max(0.f, 1.f - cosA * cosA));
    const float turn = Next01() * glm::two_pi<float>();
    const Vec3 dir = rotation * Vec3(sinA * std::cos(turn), cosA, sinA * std::sin(turn));
    p.position = origin + dir * (shapeRadius * Next01());
    p.velocity = dir * speed * (0.75f + 0.5f * Next01());
    p.age = 0.f;
    // Lifetimes vary from 0.8 to 1.2 times the setting, so 0.8 seconds becomes 0.64 to 0.96. The
    // floor keeps ColorAt and SizeAt from dividing by zero.
    p.lifetime = std::max(0.01f, lifetime * (0.8f + 0.4f * Next01()));
}

void ParticleEmitter::Advance(float dt) {
    if (dt <= 0.f) return;
    // Per step, not per particle: the particle stores could alias the fields, so the compiler
    // would read them again for each one.
    const float fall = gravity * dt;
    // Stopping at 0 keeps strong drag from reversing the motion: drag 4 over 0.5 seconds would
    // otherwise give a factor of -1.
    const float keep = std::max(0.f, 1.f - drag * dt);
    Particle* const live = particles_.data();
    int count = count_;
    for (int i = 0; i < count;) {
        Particle& p = live[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The index stays put, so the particle moved in here still gets its own step.
            p = live[--count];
            continue;
        }
        p.velocity.y -= fall;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        ++i;
    }
    count_ = count;
    if (!playing_) return;
    const Vec3 here = transform().position();
    // The carries hold fractions of a particle between steps. At 10 per second and 0.016 second
    // steps each adds 0.16; the seventh reaches 1.12, emits one and keeps 0.12.
    timeCarry_ += rateOverTime * dt;
    if (rateOverDistance != 0.f) distanceCarry_ += rateOverDistance * Distance(here, lastPosition_);
    const Vec3 from = lastPosition_;
    lastPosition_ = here;
    const int byDistance = static_cast<int>(distanceCarry_);
    distanceCarry_ -= static_cast<float>(byDistance);
    const int byTime = static_cast<int>(timeCarry_);
    timeCarry_ -= static_cast<float>(byTime);
    // The world rotation walks the parents: only read in a step that spawns.
    if (byDistance > 0 || byTime > 0) {
        const Quat rotation = transform().rotation();
        const float coneDepth = ConeDepth();
        // Trail particles spread along the path moved this frame, not piled at its end.
        for (int i = 0; i < byDistance; ++i) {
            // Four particles land at 0.25, 0.5, 0.75 and 1 of the path; the start is left out
            // because the previous step ended there.
            const float along = static_cast<float>(i + 1) / static_cast<float>(byDistance);
            Spawn(from + (here - from) * along, rotation, coneDepth);
        }
        for (int i = 0; i < byTime; ++i) Spawn(here, rotation, coneDepth);
    }
    cycleTime_ += dt;
    if (cycleTime_ >= duration) {
        if (loop && duration > 0.f) {
            // The remainder carries over, so cycles do not drift: 1.05 seconds into a 1 second
            // cycle restarts at 0.05. A step spanning several cycles still gives one burst, and a
            // looping emitter with zero duration stops here instead of dividing by it.
            cycleTime_ = std::fmod(cycleTime_, duration);
            Emit(burst);
        } else {
            playing_ = false;
        }
    }
}

void ParticleEmitter::AdvanceAll(const std::vector<ParticleEmitter*>& emitters, float dt) {
    const size_t n = emitters.size();
    for (size_t i = 0; i < n; ++i) {
        // Eight ahead: the emitter itself. Four ahead (its fields have come in by now): the first
        // lines of its particles and its object's transform, which a playing emitter reads.
        if (i + 8 < n) {
            const char* e = reinterpret_cast<const char*>(emitters[i + 8]);
            __builtin_prefetch(e);
            __builtin_prefetch(e + 64);
            __builtin_prefetch(e + 128);
        }
        if (i + 4 < n) {
            const ParticleEmitter& e = *emitters[i + 4];
            const char* live = reinterpret_cast<const char*>(e.particles_.data());
            // Rounds the live bytes up to whole 64-byte lines and asks for four at most, so a
            // large emitter does not flood the cache.
            const int lines = std::min((e.count_ * static_cast<int>(sizeof(Particle)) + 63) / 64, 4);
            for (int l = 0; l < lines; ++l) __builtin_prefetch(live + 64 * l);
            if (e.playing_) __builtin_prefetch(&e.transform());
        }
        emitters[i]->Advance(dt);
    }
}

Color ParticleEmitter::ColorAt(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    return {startColor.r + (endColor.r - startColor.r) * t, startColor.g + (endColor.g - startColor.g) * t,
            startColor.b + (endColor.b - startColor.b) * t, startColor.a + (endColor.a - startColor.a) * t};
}

float ParticleEmitter::SizeAt(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    return startSize + (endSize - startSize) * t;
}

}  // namespace qm
