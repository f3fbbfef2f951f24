#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <set>
#include <string>

#include "actors/ActorPool.h"
#include "actors/PlayerActor.h"
#include "app/Autopilot.h"
#include "app/BattleRecorder.h"
#include "app/BattleSim.h"
#include "app/SimReplay.h"
#include <filesystem>
#include "battle/ActorManager.h"
#include "battle/InGameManager.h"
#include "battle/MNUi.h"
#include "core/EffectPool.h"
#include "core/VfxEffect.h"
#include "abilities/SelectCell.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/scene/Time.h"
#include "support/BattleFixture.h"
#include "units/EnemyActor.h"
#include "units/Guide2D.h"

namespace {

using Danger = Autopilot::Danger;

TEST(AutopilotGeometryTest, TheWayOutOfAMarkerIsTheShortOne) {
    const Danger disc{qm::Vec3(0, 0, 0), qm::Vec3(0.f), 0.f, 1.5f};
    const Danger strip{qm::Vec3(0, 1, 0), qm::Vec3(0, 0, 1), 13.f, 0.45f};
    struct Case {
        const char* what;
        const Danger* zone;
        qm::Vec3 at;
        qm::Vec3 out;  // zero: already outside
    };
    const Case table[] = {
        {"inside the disc, east of its centre", &disc, {1, 0, 0}, {1, 0, 0}},
        {"inside the disc, north-west", &disc, {-0.5f, 0, 0.5f}, {-0.70710678f, 0, 0.70710678f}},
        {"just past the disc's edge and margin", &disc, {0, 0, 2.2f}, {0, 0, 0}},
        {"within the margin of the disc", &disc, {0, 0, 2.0f}, {0, 0, 1}},
        {"the disc ignores height", &disc, {0.5f, 7, 0}, {1, 0, 0}},
        {"on the strip, left of its axis", &strip, {-0.2f, 0, 6}, {-1, 0, 0}},
        {"on the strip, right of its axis", &strip, {0.3f, 0, 12}, {1, 0, 0}},
        {"beside the strip", &strip, {1.5f, 0, 6}, {0, 0, 0}},
        {"beyond the strip's far end", &strip, {0, 0, 14}, {0, 0, 0}},
        {"behind the strip's start", &strip, {0, 0, -1}, {0, 0, 0}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        const qm::Vec3 out = Autopilot::WayOut(*c.zone, c.at, 0.6f);
        EXPECT_NEAR(out.x, c.out.x, 1e-4f);
        EXPECT_NEAR(out.y, c.out.y, 1e-4f);
        EXPECT_NEAR(out.z, c.out.z, 1e-4f);
    }
    // On the axis itself either side is out, but it must be across the strip.
    const qm::Vec3 across = Autopilot::WayOut(strip, qm::Vec3(0, 0, 3), 0.6f);
    EXPECT_NEAR(std::abs(across.x), 1.f, 1e-4f);
    EXPECT_NEAR(across.z, 0.f, 1e-4f);
}

BattleReport Play(const std::string& hero, uint64_t seed, bool autopilot) {
    SimOptions o;
    o.hero = hero;
    o.seed = seed;
    o.autopilot = autopilot;
    std::string error;
    qm::LogCapture quiet;
    const auto r = BattleSim::Run(o, nullptr, error);
    EXPECT_TRUE(r) << error;
    return r ? *r : BattleReport{};
}

// How long a battle lasted: waves first, then game time within the last wave.
bool Outlasted(const BattleReport& a, const BattleReport& b) {
    return a.waves_reached != b.waves_reached ? a.waves_reached > b.waves_reached : a.game_seconds > b.game_seconds;
}

TEST(AutopilotTest, ThePilotOutlastsAHeroStandingStill) {
    const std::pair<const char*, uint64_t> table[] = {
        {"FIREBAT", 1}, {"FIREBAT", 2}, {"FIREBAT", 7}, {"BABARIAN", 3}, {"SOULMASTER", 4}, {"BUMBER", 5},
    };
    for (const auto& [hero, seed] : table) {
        SCOPED_TRACE(std::string(hero) + " seed " + std::to_string(seed));
        const BattleReport piloted = Play(hero, seed, true);
        const BattleReport still = Play(hero, seed, false);
        EXPECT_TRUE(Outlasted(piloted, still)) << "piloted " << piloted.ToJson() << "\nstill   " << still.ToJson();
    }
}

TEST(AutopilotTest, TheSameSeedGivesTheSameReportWithEveryCardPolicy) {
    for (const CardPolicy cards : {CardPolicy::First, CardPolicy::Random, CardPolicy::Best}) {
        SimOptions o;
        o.hero = "DARKMAGE";
        o.seed = 9;
        o.timeLimit = 200;
        o.cards = cards;
        std::string e1, e2;
        qm::LogCapture quiet;
        const auto a = BattleSim::Run(o, nullptr, e1);
        const auto b = BattleSim::Run(o, nullptr, e2);
        ASSERT_TRUE(a && b) << e1 << e2;
        EXPECT_EQ(a->ToRunJson(), b->ToRunJson());
    }
}

// The pilot's play goes through the input service, so its recording replays like a player's: the
// keys it pressed are in the stream, and the replay (with no pilot) matches every check.
TEST(AutopilotTest, APilotedRecordingReplaysWithoutThePilot) {
    const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "qm-autopilot-replay.qmr";
    SimOptions o;
    o.hero = "BABARIAN";
    o.seed = 6;
    std::string error;
    qm::LogCapture quiet;
    const auto report = SimReplay::Record(o, path.string(), nullptr, error);
    ASSERT_TRUE(report) << error;
    const ReplayReadResult r = SimReplay::Load(path.string(), "BABARIAN");
    std::filesystem::remove(path);
    ASSERT_TRUE(r.replay) << r.error;
    EXPECT_EQ(r.replay->driver, "autopilot");
    EXPECT_GT(r.replay->input.size(), 50u) << "the pilot's stick and keys are recorded";
    std::string message;
    EXPECT_TRUE(SimReplay::Check(*r.replay, message)) << message;
    EXPECT_EQ(message.rfind("replay matches", 0), 0u) << message;
}

class AutopilotBattleTest : public qm::test::BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        ASSERT_TRUE(LoadBattleScene());
        manager = ActorManager::Instance();
        ASSERT_NE(manager, nullptr);
    }
    PlayerActor* Hero() const { return dynamic_cast<PlayerActor*>(manager->_currentPlayer.Get()); }
    // A goblin joining the battle at `at` that swings where it stands, never coming closer, and
    // never dies; null (with a failure) when the pool has none.
    Actor* StandingGoblin(const qm::Vec3& at) {
        Actor* monster = ActorPool::Instance()->RentalObject("Goblin");
        EXPECT_NE(monster, nullptr);
        if (!monster) return nullptr;
        monster->transform().SetPosition(at);
        monster->DieEventHandler.Set(manager, &ActorManager::OnDieEventHandler);
        monster->InitActor();
        monster->_attackRange = 30.f;
        monster->_isImmortal = true;
        manager->_monster.emplace_back(monster);
        return monster;
    }

public:
    bool RunUntilPublic(const std::function<bool()>& done, float seconds) { return RunUntil(done, seconds); }
    void RunFramesPublic(int frames) { RunFrames(frames); }

protected:
    ActorManager* manager = nullptr;
};

TEST_F(AutopilotBattleTest, StepsOutOfAMarkerUnderTheHero) {
    Autopilot& pilot = world.CreateObject("Autopilot").AddComponent<Autopilot>();
    ASSERT_TRUE(RunUntil([&] { return !manager->_monster.empty(); }, 30.f)) << "wave 1 brings monsters";
    auto* monster = dynamic_cast<EnemyActor*>(manager->_monster.front().Get());
    ASSERT_NE(monster, nullptr);
    PlayerActor* hero = Hero();
    ASSERT_NE(hero, nullptr);
    VfxEffect* marker = EffectPool::Instance()->RentalObject("SolidArea");
    ASSERT_NE(marker, nullptr);
    const qm::Vec3 centre = hero->transform().position();
    marker->transform().SetPosition(centre);
    marker->transform().SetLocalScale(qm::Vec3(1.f));
    marker->Init();
    monster->_area.Reset(marker);
    const auto distance = [&] {
        qm::Vec3 d = hero->transform().position() - centre;
        d.y = 0.f;
        return qm::Magnitude(d);
    };
    EXPECT_TRUE(RunUntil([&] { return distance() > 1.5f; }, 2.f)) << "still " << distance() << " from the marker's centre";
    (void)pilot;
}

// A line guide shown across the hero a while into the battle (after the pilot's first looks,
// which found none): the pilot finds it at a later look and steps out of the strip sideways.
TEST_F(AutopilotBattleTest, StepsOutOfAnAttackGuideShownLater) {
    world.CreateObject("Autopilot").AddComponent<Autopilot>();
    RunSeconds(1.f);
    PlayerActor* hero = Hero();
    ASSERT_NE(hero, nullptr);
    const qm::Vec3 at = hero->transform().position();
    Guide2D& guide = world.CreateObject("Guide").AddComponent<Guide2D>();
    guide.ShowGuide(at - qm::Vec3(0.f, 0.f, 4.f), qm::Vec3(0.f, 0.f, 1.f), 1.2f, 8.f);
    const auto across = [&] { return std::abs(hero->transform().position().x - at.x); };
    EXPECT_TRUE(RunUntil([&] { return across() > 0.6f; }, 2.f)) << "still " << across() << " from the strip's axis";
}

// A monster standing west of the Pillar ((2, 9.5), 1.2 across) and the hero pressed against the
// pillar's east face: the straight way to the hero's standing spot runs into the pillar, where a
// pilot steering straight stood for the rest of the battle. The pilot walks round it.
TEST_F(AutopilotBattleTest, WalksRoundThePillarToAMonsterBehindIt) {
    world.CreateObject("Autopilot").AddComponent<Autopilot>();
    RunFrames(1);
    ASSERT_TRUE(manager->_monster.empty()) << "the first wave comes later";
    Actor* monster = StandingGoblin(qm::Vec3(-3.44f, 0.1f, 11.83f));
    ASSERT_NE(monster, nullptr);
    PlayerActor* hero = Hero();
    ASSERT_NE(hero, nullptr);
    hero->transform().SetPosition(qm::Vec3(3.17f, 0.1f, 9.2f));
    const auto apart = [&] {
        qm::Vec3 d = hero->transform().position() - monster->transform().position();
        d.y = 0.f;
        return qm::Magnitude(d);
    };
    const float reach = hero->_attackRange + monster->_bodyRadius;
    EXPECT_TRUE(RunUntil([&] { return apart() <= reach; }, 6.f)) << "still " << apart() << " apart, hero at "
                                                                 << hero->transform().position().x << ", "
                                                                 << hero->transform().position().z;
}

// The pilot reads its way against the camera as it faces now: turned round, the same way is the
// stick pushed the other way.
TEST_F(AutopilotBattleTest, PushesTheStickByTheCameraAsItFacesNow) {
    world.CreateObject("Autopilot").AddComponent<Autopilot>();
    RunFrames(1);
    ASSERT_TRUE(manager->_monster.empty()) << "the first wave comes later";
    Actor* monster = StandingGoblin(qm::Vec3(-8.f, 0.1f, -6.f));
    ASSERT_NE(monster, nullptr);
    PlayerActor* hero = Hero();
    ASSERT_NE(hero, nullptr);
    hero->transform().SetPosition(qm::Vec3(6.f, 0.1f, -6.f));
    RunFrames(10);
    const qm::Joystick* stick = qm::Input::GetJoystick("Movement");
    ASSERT_NE(stick, nullptr);
    const qm::Vec2 before = stick->Axes();
    ASSERT_GT(qm::Magnitude(qm::Vec3(before.x, before.y, 0.f)), 0.5f) << "under way";
    // The camera turned round, and the rig it follows with it (so it stays turned).
    const qm::Quat round = glm::angleAxis(glm::pi<float>(), qm::Vec3(0, 1, 0));
    for (qm::Transform* t : {&world.FindObject("FollowCamera")->transform(), &qm::Camera::main()->transform()})
        t->SetRotation(round * t->rotation());
    RunFrames(2);
    const qm::Vec2 after = stick->Axes();
    EXPECT_LT(glm::dot(glm::normalize(before), glm::normalize(after)), -0.9f)
        << before.x << ", " << before.y << " then " << after.x << ", " << after.y;
}

// Runs to the first level-up, lets a pilot with `policy` pick, and checks the pick is the card
// the policy names, made through the card's button (the panel closes, the battle resumes).
void PickAtTheFirstLevelUp(AutopilotBattleTest& f, qm::World& world, CardPolicy policy) {
    MNUi* hud = MNUi::Instance();
    ASSERT_TRUE(f.RunUntilPublic([&] { return hud->_uiSelect && hud->_uiSelect->activeInHierarchy(); }, 200.f))
        << "a level-up comes within the first waves";
    Autopilot& pilot = world.CreateObject("Autopilot").AddComponent<Autopilot>();
    pilot.cards = policy;
    std::vector<Ability> shown;
    int bestWorth = -1;
    for (const auto& cell : hud->_selectCell)
        if (const SelectCell* c = cell.Get(); c && c->gameObject().activeInHierarchy()) {
            shown.push_back(c->_type);
            bestWorth = std::max(bestWorth, pilot.CardWorth(c->_type));
        }
    ASSERT_GE(shown.size(), 2u);
    const int firstWorth = pilot.CardWorth(shown.front());
    f.RunFramesPublic(2);
    EXPECT_EQ(pilot.picks, 1);
    EXPECT_FALSE(hud->_uiSelect->activeInHierarchy()) << "the pick closes the panel";
    EXPECT_EQ(qm::Time::TimeScale(), 1.f) << "and the battle goes on";
    if (policy == CardPolicy::First) EXPECT_EQ(pilot.lastPick, shown.front());
    else EXPECT_EQ(pilot.lastWorth, bestWorth) << "first card's worth " << firstWorth;
}

TEST_F(AutopilotBattleTest, PolicyFirstPicksTheFirstCard) { PickAtTheFirstLevelUp(*this, world, CardPolicy::First); }
TEST_F(AutopilotBattleTest, PolicyBestPicksTheWorthiestCard) { PickAtTheFirstLevelUp(*this, world, CardPolicy::Best); }

TEST_F(AutopilotBattleTest, HandsTheLeadToAHealthierHeroThroughTheSwitchButton) {
    manager->InitActor(3);  // a second hero joins before the first wave
    RunFrames(1);
    ASSERT_EQ(manager->_player.size(), 3u) << "the crystal and two heroes";
    Actor* lead = manager->_currentPlayer.Get();
    ASSERT_NE(lead, nullptr);
    Autopilot& pilot = world.CreateObject("Autopilot").AddComponent<Autopilot>();
    RunSeconds(4.f);
    EXPECT_EQ(pilot.switches, 0) << "a healthy lead keeps the lead";
    lead->_hp = lead->_hpMax * 0.2f;
    RunSeconds(1.f);
    EXPECT_EQ(pilot.switches, 1);
    EXPECT_NE(manager->_currentPlayer.Get(), lead);
    EXPECT_EQ(manager->_currentPlayer.Get(), manager->_player[2].Get());
}

TEST_F(AutopilotBattleTest, CardWorthFollowsTheParty) {
    Autopilot& pilot = world.CreateObject("Autopilot").AddComponent<Autopilot>();
    RunFrames(2);
    Actor* crystal = manager->_player[0].Get();
    ASSERT_NE(crystal, nullptr);
    EXPECT_EQ(pilot.CardWorth(Ability::CristalHp), 30);
    crystal->_hp = crystal->_hpMax * 0.4f;
    EXPECT_EQ(pilot.CardWorth(Ability::CristalHp), 90);
    // FIREBAT leads the party: its card only strengthens it; another hero's card adds a fighter.
    EXPECT_EQ(pilot.CardWorth(Ability::FirePlayer), 60);
    EXPECT_EQ(pilot.CardWorth(Ability::IcePlayer), 100);
    EXPECT_EQ(pilot.CardWorth(Ability::MAX), 0);
}

// The report's tallies against what the battle itself shows frame by frame: a monster leaving
// the living list has died (a kill), and the HP every monster lost is the damage dealt.
TEST_F(AutopilotBattleTest, TalliesAgreeWithTheBattle) {
    BattleRecorder& recorder = world.CreateObject("BattleRecorder").AddComponent<BattleRecorder>();
    world.CreateObject("Autopilot").AddComponent<Autopilot>();
    recorder.pickCards = false;
    std::map<const Actor*, float> living;  // monster -> its HP max, while on the list
    int departed = 0;
    double lostByDeparted = 0.0;
    double lostByLiving = 0.0;
    for (int frame = 0; frame < static_cast<int>(150.f / kFrame) && !recorder.gameOver; ++frame) {
        RunFrames(1);
        recorder.Watch();
        std::map<const Actor*, float> now;
        for (const auto& h : manager->_monster)
            if (const Actor* m = h.Get()) now[m] = m->_hpMax;
        for (const auto& [m, hpMax] : living)
            if (!now.count(m)) ++departed, lostByDeparted += hpMax;
        living = std::move(now);
    }
    for (const auto& [m, hpMax] : living) lostByLiving += hpMax - m->_hp;
    EXPECT_GT(departed, 10) << "two and a half minutes of battle kill something";
    EXPECT_EQ(recorder.kills, departed);
    const double dealt = std::accumulate(recorder.damage.begin(), recorder.damage.end(), 0.0,
                                         [](double s, const auto& kv) { return s + kv.second; });
    EXPECT_NEAR(dealt, lostByDeparted + lostByLiving, 1.0);
    ASSERT_TRUE(recorder.damage.count("FIREBAT")) << "the lead hero dealt damage";
}

}  // namespace
