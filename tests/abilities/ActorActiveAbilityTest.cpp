/*
 * Checks the meteor, tornado and thunder abilities by running their routines in a simulated battle
 * and watching what appears in the world. The fixture builds effect and bullet templates, pools
 * them and places one hero as caster; each test then starts a routine and reads active objects,
 * hit points or recorded shots as time advances. Tornadoes are observed through FiredBullet, which
 * stores every shot in a static list shared by the tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "abilities/AbilityFixture.h"
#include "core/EffectPool.h"
#include "core/VfxEffect.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/scene/Transform.h"
#include "projectiles/BulletPool.h"
#include "projectiles/DefaultBullet.h"

// A tornado stand-in that remembers how it was fired.
class FiredBullet : public DefaultBullet {
public:
    // Static, so it outlives each test's world; SetUp and TearDown both clear it to keep one
    // test's shots out of the next one's counts.
    static inline std::vector<qm::Handle<FiredBullet>> fired;
    qm::Vec3 fireVector{0.f};
    void Fire(qm::Vec3 v) override {
        DefaultBullet::Fire(v);
        fireVector = v;
        fired.emplace_back(this);
    }
};
QM_REGISTER_COMPONENT(FiredBullet);

namespace {
using qm::GameObject;
using qm::Vec3;

class ActorActiveAbilityTest : public qm::test::AbilityFixture {
protected:
    // Templates are created before the pools that name them, and the base SetUp runs first because
    // it provides the runner and the managers.
    void SetUp() override {
        AbilityFixture::SetUp();
        FiredBullet::fired.clear();
        // The meteor test counts ten impacts still active a second after the last one landed, so
        // these effects must not run out by themselves.
        for (const char* name : {"FX_Tower12_1_end", "Hero_06_2_skill_end", "FX_Electricity_1"})
            world.templates().Create(name).AddComponent<VfxEffect>().duration = -1.f;
        GameObject& meteor = world.templates().Create("Meteo");
        meteor.AddComponent<VfxEffect>().duration = -1.f;
        meteor.AddComponent<TiggerEffect>();
        AddEffectPool({"FX_Tower12_1_end", "Hero_06_2_skill_end", "FX_Electricity_1", "Meteo"}, 2);
        GameObject& tornado = world.templates().Create("TornadoOld");
        tornado.AddComponent<FiredBullet>();
        // The zone sits on a child, not on the bullet's own object, which is why the tornado test
        // looks it up with GetComponentInChildren.
        world.templates().AddChild(tornado, "Funnel").AddComponent<TiggerEffect>();
        AddBulletPool({"TornadoOld"}, 6);
        // Placed away from the origin, so an ability centred on the world instead of on its caster
        // would fail the position checks.
        hero = &MakeBody(Vec3(2.f, 0.f, 3.f), AllianceType::Player);
        hero->_attackPower = 40.f;
    }
    void TearDown() override {
        FiredBullet::fired.clear();
        AbilityFixture::TearDown();
    }
    // Counts objects with exactly this name that are active in the hierarchy, so idle pooled
    // copies are left out.
    int Active(const char* name) const {
        int n = 0;
        world.ForEachObject([&](GameObject& o) { n += o.name == name && o.activeInHierarchy(); });
        return n;
    }
    Actor* hero = nullptr;
};

TEST_F(ActorActiveAbilityTest, AMeteorShowerDropsTenMeteorsOnItsCadence) {
    const double start = Now();  // the cast's frame
    hero->StartRoutine(runner->Meteo(hero, hero->_attackPower));
    // Checked before any time passes: the cast effect has to appear in the routine's first step.
    EXPECT_EQ(Active("FX_Tower12_1_end"), 1);
    std::vector<double> appeared, landed;
    int seenMeteors = 0, seenImpacts = 0;
    RunUntil([&] {
        // Turns growth of the active count into timestamps, one per new object. This relies on
        // meteors and impacts staying active, since a falling count would hide later arrivals.
        for (; seenMeteors < Active("Meteo"); ++seenMeteors) appeared.push_back(Now());
        for (; seenImpacts < Active("Hero_06_2_skill_end"); ++seenImpacts) landed.push_back(Now());
        return seenImpacts == 10;
    }, 5.f);
    // Leaves time for an eleventh meteor to show up if the shower did not stop at ten.
    RunSeconds(1.f);
    EXPECT_EQ(Active("Meteo"), 10);  // exactly ten, no more
    EXPECT_EQ(Active("Hero_06_2_skill_end"), 10);
    ASSERT_EQ(appeared.size(), 10u);
    ASSERT_EQ(landed.size(), 10u);
    // Expected timeline: meteors appear at 0.5, 0.7 and so on up to 2.3 s, and each lands 0.7 s
    // later, so the last impact comes at about 3.0 s, well inside the 5 s limit.
    EXPECT_NEAR(appeared[0] - start, 0.5, 0.03);
    for (size_t i = 0; i < 10; ++i) {
        if (i > 0) {
            EXPECT_NEAR(appeared[i] - appeared[i - 1], 0.2, 0.03) << i;
        }
        EXPECT_NEAR(landed[i] - appeared[i], 0.7, 0.05) << i;
    }
    EXPECT_EQ(Active("FX_Tower12_1_end"), 0);  // the first landing took the cast effect back
    // Every meteor lies on the ground plane y = 1 within 15 units of the caster, its zone
    // working for the caster at the caster's power.
    world.ForEachObject([&](GameObject& o) {
        if (o.name != "Meteo" || !o.activeInHierarchy()) return;
        const Vec3 p = o.transform().position();
        EXPECT_NEAR(p.y, 1.f, 1e-4f);
        EXPECT_LE(std::hypot(p.x - 2.f, p.z - 3.f), 15.f + 1e-3f);
        EXPECT_EQ(o.GetComponent<TiggerEffect>()->_myActor.Get(), hero);
        EXPECT_EQ(o.GetComponent<TiggerEffect>()->_attackPower, 40.f);
    });
}

TEST_F(ActorActiveAbilityTest, SixTornadoesLeaveTogetherOneUnitUpAlongTheRingPoints) {
    hero->StartRoutine(runner->Tornado(hero, hero->_attackPower));
    ASSERT_EQ(FiredBullet::fired.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        FiredBullet& b = *FiredBullet::fired[i];
        const float angle = glm::radians(60.f * static_cast<float>(i + 1));  // from +z toward +x
        EXPECT_NEAR(b.fireVector.x, std::sin(angle), 1e-5f) << i;
        EXPECT_NEAR(b.fireVector.z, std::cos(angle), 1e-5f) << i;
        EXPECT_NEAR(b.fireVector.y, 0.f, 1e-6f);
        EXPECT_NEAR(glm::dot(b.transform().forward(), b.fireVector), 1.f, 1e-4f);
        EXPECT_EQ(b.transform().position(), Vec3(2.f, 1.f, 3.f));
        // The bullet's own power differs from the 40 its zone carries, so swapping the two would
        // be noticed.
        EXPECT_EQ(b._attackPower, 10.f);
        EXPECT_EQ(b._bulletSpeed, 5.f);
        EXPECT_EQ(b._duration, 5.f);
        EXPECT_EQ(b._allianceType, AllianceType::Player);
        const auto* zone = b.gameObject().GetComponentInChildren<TiggerEffect>();
        EXPECT_EQ(zone->_myActor.Get(), hero);
        EXPECT_EQ(zone->_attackPower, 40.f);
    }
    EXPECT_NEAR(FiredBullet::fired[5]->fireVector.z, 1.f, 1e-5f);   // straight along +z
    EXPECT_NEAR(FiredBullet::fired[2]->fireVector.z, -1.f, 1e-5f);  // and straight along -z
}

TEST_F(ActorActiveAbilityTest, AThunderPassStrikesEachLivingEnemyInTurnAndSkipsTheDead) {
    std::vector<Actor*> enemies;
    for (int i = 0; i < 3; ++i) enemies.push_back(&MakeBody(Vec3(2.f + i, 0.f, 3.f), AllianceType::Enemy, 1000.f));
    MakeBody(Vec3(2.f, 0.f, 20.f), AllianceType::Enemy);  // out of range
    // DropThounder takes no caster argument; the hero is supplied here, before the routine starts.
    runner->Init(hero);
    runner->StartRoutine(runner->DropThounder(0.5f, 0.5f, 0.f, 0.f));
    // First pass at once: the first strike now, the others 0.2 s apart, for 40 × 0.5.
    EXPECT_EQ(enemies[0]->_hp, 980.f);
    EXPECT_EQ(enemies[1]->_hp, 1000.f);
    RunSeconds(0.21f);
    EXPECT_EQ(enemies[1]->_hp, 980.f);
    enemies[2]->_hp = 0.f;  // dies before its turn: skipped without a wait
    RunSeconds(0.2f);
    // The strikes at 0 and 0.2 s account for both effects. A third would mean that the dead enemy
    // or the one 17 units away had been struck as well.
    EXPECT_EQ(Active("FX_Electricity_1"), 2);
    // Next pass: 0.4 s of strikes and waits (the dead one's skipped) plus the 0.5 s delay.
    RunSeconds(0.4f);
    // About 0.81 s have passed and the second pass is due at 0.9 s; the next check, at about 1.01
    // s, finds 980 - 20 = 960.
    EXPECT_EQ(enemies[0]->_hp, 980.f);
    RunSeconds(0.2f);
    EXPECT_EQ(enemies[0]->_hp, 960.f);
}

TEST_F(ActorActiveAbilityTest, AbilitiesWithoutACasterOrAShotLogAndTheBattleGoesOn) {
    hero->StartRoutine(runner->Meteo(nullptr, 0.f));
    hero->StartRoutine(runner->Tornado(nullptr, 0.f));
    EXPECT_TRUE(log.ContainsSubstring("Meteo: no caster"));
    EXPECT_TRUE(log.ContainsSubstring("Tornado: no caster"));
    // Longer than the 0.5 s a real shower waits before its first meteor, so a late start would be
    // caught.
    RunSeconds(2.f);
    EXPECT_EQ(Active("Meteo"), 0);
    EXPECT_TRUE(FiredBullet::fired.empty());
}

}  // namespace
