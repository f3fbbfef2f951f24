/*
 * Supplies the templates, spec row and actors that unit tests run battle code against. SetUp
 * extends the base battle fixture with the actor manager and HUD, so helpers that list actors work
 * only after it. AddEffects and AddBullets first create templates by name, then build the pools
 * from those same names. MakeMonster in the header draws on Row, ActorObject, AddFollower and
 * ListMonster. Fired bullets collect in a static list that is cleared at both ends of a test.
 */
#include "units/UnitFixture.h"

#include <cmath>

#include "abilities/TiggerEffect.h"
#include "battle/ActorManager.h"
#include "battle/HpBar.h"
#include "battle/MNUi.h"
#include "core/EffectPool.h"
#include "data/SpecManager.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/navigation/DestinationSetter.h"
#include "engine/navigation/PathFollower.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Text3D.h"
#include "projectiles/BulletPool.h"
#include "units/TxtDamage.h"

QM_REGISTER_COMPONENT(RecordingBullet);

// One entry is added per shot, not per bullet: a bullet fired twice appears twice in the list, and
// its fireVector holds only the latest shot.
void RecordingBullet::Fire(qm::Vec3 v) {
    DefaultBullet::Fire(v);
    fireVector = v;
    fired.emplace_back(this);
}

namespace qm::test {


void UnitFixture::SetUp() {
    BattleFixture::SetUp();
    RecordingBullet::fired.clear();
    manager = &AddActorManager();
    hud = &AddHud();
}

void UnitFixture::TearDown() {
    // The list is static and outlives the fixture, so its handles are dropped before the base
    // class tears down.
    RecordingBullet::fired.clear();
    BattleFixture::TearDown();
}

// Looks for the row before making one, so a test can call this first, change the stats, and
// MakeMonster will then initialise from the changed row.
MonsterSpec& UnitFixture::Row() {
    for (MonsterSpec& row : SpecManager::_monsterData)
        if (row.Index == kRow) return row;
    MonsterSpec row;
    row.Index = kRow;
    row.Name = "TestMonster";
    row.HP = 100.f;
    row.Atk = 10.f;
    row.AtkSpd = 1.f;
    row.AtkDelay = 1.f;
    row.Range = 5.f;
    row.DetectRng = 20.f;
    row.MoveSpd = 2.f;
    row.ProjectileSpd = 8.f;
    // Appending can reallocate the vector, so references to rows taken before this call may
    // dangle.
    SpecManager::_monsterData.push_back(row);
    // The vector may have moved: point the index at the rows again.
    SpecManager::_monsterDataDic.clear();
    for (const MonsterSpec& r : SpecManager::_monsterData) SpecManager::_monsterDataDic[r.Index] = &r;
    return SpecManager::_monsterData.back();
}

EffectPool& UnitFixture::AddEffects() {
    for (const char* name : {"Drop_Key", "Drop_Jewel", "SolidArea", "Laser", "FX_Heal", "Shield", "FX_ShockWave", "DragonLaser"})
        world.templates().Create(name).AddComponent<VfxEffect>().duration = -1.f;
    world.templates().Find("DragonLaser")->AddComponent<TiggerEffect>();  // the beam's zone, as in content

    GameObject& text = world.templates().Create("TxtDamage");
    text.AddComponent<VfxEffect>().duration = -1.f;
    auto& label = text.AddComponent<Text3D>();
    // The label is added first because this component is handed a pointer to it.
    text.AddComponent<TxtDamage>()._txtDamagePro.Reset(&label);

    GameObject& bar = world.templates().Create("UIPlayerHp");
    bar.AddComponent<VfxEffect>().duration = -1.f;
    bar.AddComponent<HpBar>();

    GameObject& line = world.templates().Create("LineArea");
    line.AddComponent<VfxEffect>().duration = -1.f;
    auto& strip = world.templates().AddChild(line, "Line").AddComponent<SpriteRenderer>();
    strip.sprite = "Strip";
    strip.pivot = SpritePivot::NearEdge;

    // Each name here must match a template created above; a new effect needs both.
    return AddEffectPool({"TxtDamage", "Drop_Key", "Drop_Jewel", "UIPlayerHp", "SolidArea", "LineArea", "Laser",
                          "FX_Heal", "Shield", "FX_ShockWave", "DragonLaser"},
                         2);
}

BulletPool& UnitFixture::AddBullets() {
    world.templates().Create(kShot).AddComponent<RecordingBullet>();
    world.templates().Create("RockMissleSkill").AddComponent<RecordingBullet>();  // the rock boss's skill
    return AddBulletPool({kShot, "RockMissleSkill"}, 4);
}

GameObject& UnitFixture::ActorObject(const std::string& name, Vec3 position) {
    GameObject& object = world.CreateObject(name);
    object.transform().SetPosition(position);
    return object;
}

void UnitFixture::AddFollower(GameObject& object) {
    object.AddComponent<PathFollower>();
    object.AddComponent<DestinationSetter>();
}

// Sets HP directly and does not call InitActor, so Row plays no part here, unlike in MakeMonster.
Actor& UnitFixture::MakeTarget(Vec3 position, float bodyRadius) {
    Actor& actor = ActorObject("Target", position).AddComponent<Actor>();
    actor._allianceType = AllianceType::Player;
    actor._hp = actor._hpMax = 100.f;
    actor._bodyRadius = bodyRadius;
    ListPlayer(actor);
    return actor;
}

void UnitFixture::ListMonster(Actor& monster) { manager->_monster.emplace_back(&monster); }
void UnitFixture::ListPlayer(Actor& actor) { manager->_player.emplace_back(&actor); }

int UnitFixture::CountActive(const std::string& name) const {
    int count = 0;
    world.ForEachObject([&](GameObject& o) {
        if (o.name == name && o.activeInHierarchy()) ++count;
    });
    return count;
}

// Height is ignored: facing +z gives 0, +x gives 90 and -x gives -90.
float UnitFixture::Yaw(const GameObject& object) {
    const Vec3 f = object.transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace qm::test
