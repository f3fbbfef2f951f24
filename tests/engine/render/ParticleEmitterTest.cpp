#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"
#include "support/TestWorld.h"

namespace qm {
namespace {

class ParticleEmitterTest : public test::WorldTest {
protected:
    ParticleEmitter& Make(bool playOnEnable) {
        GameObject& o = world.CreateObject("fx");
        o.SetActive(false);
        auto& e = o.AddComponent<ParticleEmitter>();
        e.playOnEnable = playOnEnable;
        return e;
    }
    static constexpr float kFrame = 1.f / 60.f;
};

TEST_F(ParticleEmitterTest, BurstEmitsOnPlayAndParticlesDieAtTheirLifetime) {
    ParticleEmitter& e = Make(true);
    e.burst = 12;
    e.lifetime = 0.5f;  // each particle lives 0.4 .. 0.6 s
    e.duration = 0.5f;
    e.gameObject().SetActive(true);
    EXPECT_EQ(e.particleCount(), 12);
    EXPECT_TRUE(e.isPlaying());
    world.RunFrames(18, kFrame);  // 0.3 s: all still alive
    EXPECT_EQ(e.particleCount(), 12);
    world.RunFrames(24, kFrame);  // 0.7 s: all gone, and a one-shot emitter stops
    EXPECT_EQ(e.particleCount(), 0);
    EXPECT_FALSE(e.isPlaying());
}

// A burst whose particles die at different steps: after each step exactly the particles whose
// lifetime is not yet reached are left, each moved once per step under gravity and drag from
// where it was emitted (followed by its lifetime, which no two share), however many died before it.
TEST_F(ParticleEmitterTest, ExpiredParticlesGoAndEveryOtherMovesOncePerStep) {
    ParticleEmitter& e = Make(true);
    e.burst = 40;
    e.maxParticles = 40;
    e.lifetime = 0.1f;  // 0.08 .. 0.12 s: the deaths spread over a few steps
    e.duration = 5.f;
    e.gravity = 9.f;
    e.drag = 0.5f;
    e.gameObject().SetActive(true);
    std::vector<Particle> model(e.particles(), e.particles() + e.particleCount());
    ASSERT_EQ(model.size(), 40u);
    constexpr float dt = 0.005f;
    int steps = 0;
    while (!model.empty() && steps < 100) {
        e.Advance(dt);
        ++steps;
        std::vector<Particle> left;
        for (Particle p : model) {
            p.age += dt;
            if (p.age >= p.lifetime) continue;
            p.velocity.y -= e.gravity * dt;
            p.velocity *= 1.f - e.drag * dt;
            p.position += p.velocity * dt;
            left.push_back(p);
        }
        model = left;
        ASSERT_EQ(e.particleCount(), static_cast<int>(model.size())) << "step " << steps;
        for (const Particle& want : model) {
            const Particle* end = e.particles() + e.particleCount();
            const Particle* got = std::find_if(e.particles(), end, [&](const Particle& p) { return p.lifetime == want.lifetime; });
            ASSERT_NE(got, end) << "step " << steps;
            EXPECT_EQ(got->age, want.age) << "step " << steps;
            EXPECT_EQ(got->velocity, want.velocity) << "step " << steps;
            EXPECT_EQ(got->position, want.position) << "step " << steps;
        }
    }
    EXPECT_GT(steps, 4) << "the burst did not die over several steps";
    EXPECT_EQ(e.particleCount(), 0);
}

// A world's frame steps each of its emitters once, however many there are: every particle of a
// crowd of emitters (playing, stopped, empty) is one frame older after one frame.
TEST_F(ParticleEmitterTest, AFrameStepsEveryEmitterOfACrowdOnce) {
    std::vector<ParticleEmitter*> crowd;
    for (int i = 0; i < 20; ++i) {
        ParticleEmitter& e = Make(true);
        e.burst = i % 5;  // some empty
        e.lifetime = 10.f;
        e.duration = 10.f;
        e.gameObject().SetActive(true);
        if (i % 3 == 0) e.Stop();  // stopped: its particles still age
        crowd.push_back(&e);
    }
    world.RunFrames(3, kFrame);
    for (size_t i = 0; i < crowd.size(); ++i) {
        const ParticleEmitter& e = *crowd[i];
        ASSERT_EQ(e.particleCount(), static_cast<int>(i % 5)) << "emitter " << i;
        for (int k = 0; k < e.particleCount(); ++k) EXPECT_FLOAT_EQ(e.particles()[k].age, 3.f * kFrame) << "emitter " << i;
    }
}

TEST_F(ParticleEmitterTest, AWorldNothingDrawsLeavesItsParticlesStandingUntilSimulationIsBackOn) {
    ParticleEmitter& e = Make(true);
    e.burst = 4;
    e.rateOverTime = 30.f;
    e.lifetime = 0.2f;
    e.duration = 0.5f;
    RenderSystem& rs = world.GetSystem<RenderSystem>();
    rs.simulateParticles = false;
    e.gameObject().SetActive(true);  // the burst is emitted when playing starts, drawn or not
    const Vec3 at = e.particles()[0].position;
    world.RunFrames(60, kFrame);  // 1 s: past every lifetime and the cycle
    EXPECT_EQ(e.particleCount(), 4) << "neither spawned by rate nor aged out";
    EXPECT_EQ(e.particles()[0].position, at);
    EXPECT_TRUE(e.isPlaying());
    rs.simulateParticles = true;
    world.RunFrames(36, kFrame);  // 0.6 s more: the burst dies, the rate spawns, the cycle ends
    EXPECT_FALSE(e.isPlaying());
    EXPECT_GT(e.particleCount(), 0);
    EXPECT_LT(e.particleCount(), 15) << "no more than the rate gave in the cycle";
}

TEST_F(ParticleEmitterTest, RateOverTimeAndLoopingBursts) {
    ParticleEmitter& e = Make(true);
    e.loop = true;
    e.duration = 0.5f;
    e.burst = 3;
    e.rateOverTime = 20.f;
    e.lifetime = 10.f;
    e.maxParticles = 1000;
    e.gameObject().SetActive(true);
    world.RunFrames(60, kFrame);  // 1 s: 20 by rate, a burst at 0, 0.5 and 1.0 s
    EXPECT_NEAR(e.particleCount(), 20 + 9, 1);
}

TEST_F(ParticleEmitterTest, TrailEmitsAlongThePathMoved) {
    ParticleEmitter& e = Make(true);
    e.loop = true;
    e.rateOverDistance = 2.f;
    e.speed = 0.f;
    e.lifetime = 10.f;
    e.maxParticles = 100;
    e.gameObject().SetActive(true);
    e.gameObject().transform().SetPosition({5, 0, 0});
    world.Step(kFrame);
    ASSERT_EQ(e.particleCount(), 10);
    float minX = 10, maxX = -10;
    for (int i = 0; i < e.particleCount(); ++i) {
        minX = std::min(minX, e.particles()[i].position.x);
        maxX = std::max(maxX, e.particles()[i].position.x);
    }
    EXPECT_LT(minX, 1.f);  // spread over the 5 units, not piled at the end
    EXPECT_NEAR(maxX, 5.f, 1e-4f);
}

TEST_F(ParticleEmitterTest, FullEmitterDropsNewParticlesAndStopKeepsLiveOnes) {
    ParticleEmitter& e = Make(false);
    e.maxParticles = 8;
    e.lifetime = 1.f;
    e.gameObject().SetActive(true);
    EXPECT_FALSE(e.isPlaying());
    e.Emit(20);
    EXPECT_EQ(e.particleCount(), 8);
    e.Play();
    e.Stop();
    world.Step(kFrame);
    EXPECT_EQ(e.particleCount(), 8);
    e.Stop(true);
    EXPECT_EQ(e.particleCount(), 0);
}

TEST_F(ParticleEmitterTest, EachBatchSpreadsWithinTheConeSetForIt) {
    // One emitter through every spread in turn: a batch must use the spread of its own moment.
    ParticleEmitter& e = Make(false);
    e.maxParticles = 400;
    e.lifetime = 10.f;
    e.gameObject().SetActive(true);
    for (float spread : {90.f, 0.f, 30.f, 180.f, 10.f}) {
        SCOPED_TRACE(spread);
        e.spreadAngle = spread;
        e.Clear();
        e.Emit(400);
        ASSERT_EQ(e.particleCount(), 400);
        float widest = 0.f;
        for (int i = 0; i < e.particleCount(); ++i) {
            const Vec3 dir = Normalized(e.particles()[i].velocity);
            const float angle = glm::degrees(std::acos(std::clamp(dir.y, -1.f, 1.f)));
            EXPECT_LE(angle, spread + 0.05f);
            widest = std::max(widest, angle);
        }
        EXPECT_GE(widest, spread * 0.9f);  // the cone is filled out to its rim
    }
}

TEST_F(ParticleEmitterTest, FreezesAtTimeScaleZero) {
    ParticleEmitter& e = Make(true);
    e.burst = 5;
    e.gameObject().SetActive(true);
    const Vec3 before = e.particles()[0].position;
    world.time().timeScale = 0.f;
    world.RunFrames(30, kFrame);
    EXPECT_EQ(e.particleCount(), 5);
    EXPECT_EQ(e.particles()[0].position, before);
}

TEST_F(ParticleEmitterTest, LeavesTheGameRandomStreamAlone) {
    Random::Seed(42);
    const float expected[2] = {Random::Value(), Random::Value()};
    Random::Seed(42);
    ParticleEmitter& e = Make(true);
    e.burst = 50;
    e.maxParticles = 50;
    e.gameObject().SetActive(true);
    world.RunFrames(3, kFrame);
    ASSERT_GT(e.particleCount(), 0);  // the emitter did draw numbers of its own
    // Both draws come after the emitter ran: the game's stream is where the seed left it.
    EXPECT_EQ(Random::Value(), expected[0]);
    EXPECT_EQ(Random::Value(), expected[1]);
}

TEST_F(ParticleEmitterTest, ColourAndSizeRunFromStartToEnd) {
    ParticleEmitter& e = Make(false);
    e.startColor = {1, 0, 0, 1};
    e.endColor = {0, 0, 1, 0};
    e.startSize = 1.f;
    e.endSize = 0.f;
    Particle p;
    p.lifetime = 2.f;
    p.age = 0.5f;
    const Color c = e.ColorAt(p);
    EXPECT_FLOAT_EQ(c.r, 0.75f);
    EXPECT_FLOAT_EQ(c.b, 0.25f);
    EXPECT_FLOAT_EQ(c.a, 0.75f);
    EXPECT_FLOAT_EQ(e.SizeAt(p), 0.75f);
}

TEST_F(ParticleEmitterTest, OutOfRangeCapacityIsClampedWithAWarning) {
    ParticleEmitter& e = Make(true);
    e.maxParticles = -3;
    e.burst = 4;
    e.gameObject().SetActive(true);
    EXPECT_EQ(e.particleCount(), 0);
    EXPECT_TRUE(log.ContainsSubstring("maxParticles -3 is outside"));
}

// playOnEnable (on by default) starts a cycle, burst and all, at each activation; off, an
// activation leaves the emitter silent until Play.
TEST_F(ParticleEmitterTest, PlayOnEnableDecidesWhetherActivationStartsACycle) {
    for (const bool playOnEnable : {true, false}) {
        SCOPED_TRACE(playOnEnable ? "playOnEnable" : "without playOnEnable");
        ParticleEmitter& e = Make(playOnEnable);
        e.loop = true;
        e.burst = 6;
        e.rateOverTime = 30.f;
        e.lifetime = 10.f;
        e.maxParticles = 200;
        for (int activation = 0; activation < 2; ++activation) {
            e.gameObject().SetActive(true);
            EXPECT_EQ(e.isPlaying(), playOnEnable);
            EXPECT_EQ(e.particleCount(), playOnEnable ? 6 : 0);
            world.RunFrames(30, kFrame);  // 0.5 s: about 15 more by rate
            if (playOnEnable) {
                EXPECT_NEAR(e.particleCount(), 6 + 15, 1);
            } else {
                EXPECT_EQ(e.particleCount(), 0);
            }
            e.gameObject().SetActive(false);
        }
        // Off only spares the activation: Play still starts the cycle.
        e.gameObject().SetActive(true);
        e.Play();
        EXPECT_TRUE(e.isPlaying());
        EXPECT_EQ(e.particleCount(), playOnEnable ? 12 : 6);  // a second burst when already playing
        world.DestroyImmediate(&e.gameObject());
    }
}

}  // namespace
}  // namespace qm
