#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/EffectPool.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace {
using qm::GameObject;

// Counts how often the effect switches it on.
class ProbeCollider : public qm::SphereCollider {
public:
    int switchedOn = 0;
    void OnEnable() override {
        qm::SphereCollider::OnEnable();
        ++switchedOn;
    }
};

constexpr float kStep = 0.125f;  // exact in binary: the clock hits 0.25 and 0.5 on the dot

class VfxEffectTest : public qm::test::WorldTest {
protected:
    EffectPool& Pool(const char* name, float duration) {
        GameObject& t = world.templates().Create(name);
        t.AddComponent<VfxEffect>().duration = duration;
        GameObject& holder = world.CreateObject("Pools");
        holder.SetActive(false);
        EffectPool& pool = holder.AddComponent<EffectPool>();
        pool._prefabInfos.push_back({qm::TemplateRef{name}, 1});
        holder.SetActive(true);
        return pool;
    }
    // Frames until the effect is back in its pool (inactive), or -1 within `maxFrames`.
    int FramesUntilReturned(VfxEffect* effect, int maxFrames) {
        for (int frame = 1; frame <= maxFrames; ++frame) {
            world.Step(kStep);
            if (!effect->gameObject().activeSelf()) return frame;
        }
        return -1;
    }
};

struct ColliderWindow {
    float on, off;
    std::vector<bool> enabledAfterFrame;  // one per step of kStep
};

TEST_F(VfxEffectTest, TimedColliderOpensOnceInItsWindowPerLife) {
    const ColliderWindow cases[] = {
        // 0.125  0.25  0.375  0.5    0.625  0.75
        {0.2f, 0.5f, {false, true, true, false, false, false}},
        // An off time before the on time: on and off again in the frame that reaches 0.5.
        {0.5f, 0.2f, {false, false, false, false, false, false}},
    };
    for (const ColliderWindow& c : cases) {
        SCOPED_TRACE(testing::Message() << "window " << c.on << " .. " << c.off);
        GameObject& object = world.CreateObject("Slash");
        ProbeCollider& collider = object.AddComponent<ProbeCollider>();
        collider.isTrigger = true;
        VfxEffect& effect = object.AddComponent<VfxEffect>();
        effect.duration = 10.f;
        effect._isTriggerTimer = true;
        effect._colliderOnTimer = c.on;
        effect._colliderOffTimer = c.off;

        for (int life = 0; life < 2; ++life) {
            effect.Init();
            EXPECT_FALSE(collider.enabled());
            collider.switchedOn = 0;
            for (size_t i = 0; i < c.enabledAfterFrame.size(); ++i) {
                world.Step(kStep);
                EXPECT_EQ(collider.enabled(), c.enabledAfterFrame[i]) << "life " << life << " frame " << i + 1;
            }
            EXPECT_EQ(collider.switchedOn, 1) << "life " << life;
        }
        world.DestroyImmediate(&object);
    }
}

struct Lifetime {
    float templateDuration;
    std::optional<float> setAfterInit;
    int framesToReturn;  // of kStep each
};

TEST_F(VfxEffectTest, ReturnsItselfToThePoolWhenItsDurationIsReached) {
    const Lifetime cases[] = {
        {1.f, std::nullopt, 8},
        {0.f, std::nullopt, 8},  // 0 means 1
        {1.f, 3.f, 24},          // a caller's own lifetime, set after Init
    };
    int index = 0;
    for (const Lifetime& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << index);
        const std::string name = "Hit" + std::to_string(index++);
        EffectPool& pool = Pool(name.c_str(), c.templateDuration);  // the newest pool is Instance()
        VfxEffect* effect = pool.RentalObject(name);
        ASSERT_NE(effect, nullptr);
        effect->Init();
        if (c.setAfterInit) effect->duration = *c.setAfterInit;
        EXPECT_EQ(FramesUntilReturned(effect, 40), c.framesToReturn);
        EXPECT_EQ(pool.RentalObject(name), effect);  // back in its queue, not lost
        pool.ReturnObject(effect);
    }
    EXPECT_EQ(log.Count(qm::LogLevel::Error), 0);
}

TEST_F(VfxEffectTest, DurationMinusOneNeverReturns) {
    EffectPool& pool = Pool("Bar", -1.f);
    VfxEffect* effect = pool.RentalObject("Bar");
    effect->Init();
    EXPECT_EQ(FramesUntilReturned(effect, 80), -1);
}

TEST_F(VfxEffectTest, AnEffectOnAMovingParentIsDetachedBeforeItReturns) {
    EffectPool& pool = Pool("Trail", 1.f);
    GameObject& carrier = world.CreateObject("Carrier");
    VfxEffect* effect = pool.RentalObject("Trail");
    effect->Init();
    effect->transform().SetParent(&carrier.transform(), false);
    for (int frame = 0; frame < 8; ++frame) {
        carrier.transform().Translate(qm::Vec3(1.f, 0.f, 0.f));
        world.Step(kStep);
    }
    ASSERT_FALSE(effect->gameObject().activeSelf());
    EXPECT_EQ(effect->gameObject().parent(), nullptr);
    EXPECT_EQ(carrier.childCount(), 0);
    const qm::Vec3 left = effect->transform().position();
    EXPECT_FLOAT_EQ(left.x, 8.f);  // kept the world position it had when it returned
    carrier.transform().Translate(qm::Vec3(5.f, 0.f, 0.f));
    EXPECT_FLOAT_EQ(effect->transform().position().x, 8.f);
    qm::Handle<VfxEffect> handle(effect);
    world.DestroyImmediate(&carrier);  // the carrier going no longer takes the copy with it
    EXPECT_TRUE(handle);
}

}  // namespace
