/*
 * Moves bodies in and out of trigger zones and reads the result from their lost health, their
 * speed or their tint. A zone is built around an owner whose attack power it takes over, and it
 * then hits on entry, hits repeatedly on a timer, or applies a state effect. Movement counts only
 * once frames have run, so each change of position is followed by RunFrames before anything is
 * checked. Owners stand at z = -20, outside the zones they own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "abilities/AbilityFixture.h"
#include "engine/scene/Transform.h"

namespace {
using qm::Vec3;

class TiggerEffectTest : public qm::test::AbilityFixture {
protected:
    // Far outside the zones used here, whose radius is at most 3.
    static constexpr Vec3 kAway{30.f, 0.f, 0.f};
    // Equals the damage dealt only for a body that started at full health and was not healed.
    static float Taken(const Actor& a) { return a._hpMax - a._hp; }
};

TEST_F(TiggerEffectTest, AnEntryZoneHitsOncePerEntry) {
    Actor& owner = MakeBody(Vec3(0.f, 0.f, -20.f), AllianceType::Player);
    owner._attackPower = 7.f;
    Actor& monster = MakeBody(kAway, AllianceType::Enemy);
    // The last argument is the zone's power, and 0 means the owner's attack power is taken, here
    // 7.
    MakeZone(Vec3(0.f), 1.5f, &owner, 0.f);
    RunFrames(3);
    EXPECT_EQ(Taken(monster), 0.f);
    monster.transform().SetPosition(Vec3(0.f));
    RunFrames(20);
    EXPECT_EQ(Taken(monster), 7.f);  // staying inside hits no more
    monster.transform().SetPosition(kAway);
    // Frames have to pass outside, so that the exit is registered and the next contact counts as a
    // new entry.
    RunFrames(3);
    monster.transform().SetPosition(Vec3(0.f));
    RunFrames(3);
    EXPECT_EQ(Taken(monster), 14.f);
}

TEST_F(TiggerEffectTest, ItsOwnSideAndAnUninitialisedZoneHitNobody) {
    Actor& owner = MakeBody(Vec3(0.f, 0.f, -20.f), AllianceType::Player);
    owner._attackPower = 7.f;
    Actor& friendHero = MakeBody(Vec3(0.f), AllianceType::Player);
    MakeZone(Vec3(0.f), 1.5f, &owner, 0.f);
    Actor& monster = MakeBody(Vec3(10.f, 0.f, 0.f), AllianceType::Enemy);
    // Without an owner the zone has no side and no power to hit with. It lies 10 units from the
    // first zone, so neither zone can reach the other's body.
    MakeZone(Vec3(10.f, 0.f, 0.f), 1.5f, nullptr, 0.f);
    RunFrames(5);
    EXPECT_EQ(Taken(friendHero), 0.f);
    EXPECT_EQ(Taken(monster), 0.f);
}

TEST_F(TiggerEffectTest, AZoneKeepsTheOwnersAttackPowerOfTheMomentItWasInitialised) {
    Actor& owner = MakeBody(Vec3(0.f, 0.f, -20.f), AllianceType::Player);
    owner._attackPower = 7.f;
    TiggerEffect& zone = MakeZone(Vec3(0.f), 1.5f, &owner, 0.f);
    owner._attackPower = 50.f;  // a later bonus
    Actor& monster = MakeBody(Vec3(0.f), AllianceType::Enemy);
    RunFrames(2);
    EXPECT_EQ(Taken(monster), 7.f);
    zone.Init(&owner, 3.f);  // a power given outright is used as it is
    EXPECT_EQ(zone._attackPower, 3.f);
}

// Damage over time, interval 0.1 s at 0.02 s steps: hits per enemy in one second.
struct DotCase {
    int enemies;
    int hitsEach;
};
class DotZoneTest : public TiggerEffectTest, public ::testing::WithParamInterface<DotCase> {};

// With an attack power of 1, lost health equals the number of hits. 50 frames of 0.02 s make 1 s,
// which at an interval of 0.1 s gives 10 hits per enemy, whether one or two stand inside.
TEST_P(DotZoneTest, TheSharedClockDealsOneHitPerIntervalAcrossEveryoneInside) {
    Actor& owner = MakeBody(Vec3(0.f, 0.f, -20.f), AllianceType::Player);
    owner._attackPower = 1.f;
    TiggerEffect& zone = MakeZone(Vec3(0.f), 3.f, &owner, 0.f);
    // Set before any enemy is placed, so that the first contact is already handled as damage over
    // time.
    zone._isDotDamage = true;
    zone._maxTimer = 0.1f;
    std::vector<Actor*> inside;
    for (int i = 0; i < GetParam().enemies; ++i) inside.push_back(&MakeBody(Vec3(0.5f * i, 0.f, 0.f), AllianceType::Enemy));
    RunFrames(2);  // enter (clock made due), then the first hit
    std::vector<float> before;
    for (Actor* a : inside) before.push_back(Taken(*a));
    RunFrames(50);
    int total = 0;
    for (size_t i = 0; i < inside.size(); ++i) {
        const int hits = static_cast<int>(Taken(*inside[i]) - before[i]);
        // One hit either way is allowed, because an interval may end just inside or just outside
        // the measured second.
        EXPECT_NEAR(hits, GetParam().hitsEach, 1) << "enemy " << i;
        total += hits;
    }
    // One shared clock, n reports a step: n enemies take n times as many hits in all.
    EXPECT_NEAR(total, GetParam().hitsEach * GetParam().enemies, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, DotZoneTest, ::testing::Values(DotCase{1, 10}, DotCase{2, 10}),
                         [](const auto& info) { return "enemies" + std::to_string(info.param.enemies); });

TEST_F(TiggerEffectTest, AnIceWaveZoneFreezesForItsStateTimeAndAReentryRestartsIt) {
    Actor& owner = MakeBody(Vec3(0.f, 0.f, -20.f), AllianceType::Player);
    TiggerEffect& zone = MakeZone(Vec3(0.f), 1.5f, &owner, 1.f);
    zone._type = StateEffectType::IceWave;
    // 0.2 s is ten frames. The second entry comes on frame 8, so the freeze must outlast frame 16
    // and be over by frame 19; without a restart it would have ended well before frame 16.
    zone._stateTime = 0.2f;
    EnemyActor& monster = MakeMonster(kAway);
    // The collider gives the zone something to touch.
    monster.gameObject().AddComponent<qm::SphereCollider>().radius = 0.5f;
    monster.transform().SetPosition(Vec3(0.f));
    RunFrames(1);
    EXPECT_EQ(monster._aiPath->maxSpeed, 0.f);
    EXPECT_EQ(monster._renderer->material.GetColor(), (qm::Color{0.f, 0.f, 1.f, 1.f}));
    RunFrames(5);
    monster.transform().SetPosition(kAway);
    RunFrames(1);
    monster.transform().SetPosition(Vec3(0.f));
    RunFrames(1);  // 0.16 s after the first entry: the freeze starts over
    RunFrames(8);  // 0.32 s after the first entry, 0.16 s after the second
    EXPECT_EQ(monster._aiPath->maxSpeed, 0.f);
    RunFrames(3);
    // Back to 4 and not 0: the second entry must not save the frozen speed as the one to restore.
    EXPECT_EQ(monster._aiPath->maxSpeed, 4.f);
    EXPECT_EQ(monster._renderer->material.GetColor(), (qm::Color{1.f, 1.f, 1.f, 1.f}));
}

struct CoolDownCase {
    float start, value, result;
};
class CoolDownTest : public TiggerEffectTest, public ::testing::WithParamInterface<CoolDownCase> {};

TEST_P(CoolDownTest, NeverBelowATenth) {
    TiggerEffect& zone = MakeZone(Vec3(0.f), 1.f, nullptr, 0.f);
    zone._maxTimer = GetParam().start;
    zone.CoolDown(GetParam().value);
    EXPECT_FLOAT_EQ(zone._maxTimer, GetParam().result);
}

// The value is subtracted and the result held at 0.1 or more: 0.5 - 0.45 = 0.05 becomes 0.1. A
// negative value lengthens the interval, 0.3 + 0.2 = 0.5.
INSTANTIATE_TEST_SUITE_P(Cases, CoolDownTest,
                         ::testing::Values(CoolDownCase{0.5f, 0.2f, 0.3f}, CoolDownCase{0.5f, 0.45f, 0.1f},
                                           CoolDownCase{0.1f, 1.f, 0.1f}, CoolDownCase{0.3f, -0.2f, 0.5f}));

}  // namespace
