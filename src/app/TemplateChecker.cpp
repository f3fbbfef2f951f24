/*
 * Loads a content folder's spec tables, templates and battle scene, and reports names that lead
 * nowhere: missing templates, pool entries, animator states and events, and sounds. Check points
 * the process at the folder, lets one Checker run and puts the former folder back. The Checker
 * gathers before it compares: loading templates fills sounds_, loading the scene fills served_ and
 * checking the actors fills named_; the last two steps then hold named_ against served_ and the
 * sounds against the MGSound template. Problems are collected rather than thrown, so one run can
 * report many.
 */
#include "app/TemplateChecker.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "actors/ActorPool.h"
#include "actors/PlayerActor.h"
#include "core/AniEventSender.h"
#include "core/EffectPool.h"
#include "core/MGSound.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipCatalog.h"
#include "data/SpecManager.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerLibrary.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "projectiles/BlackHoleBullet.h"
#include "projectiles/BulletPool.h"
#include "units/Cristal.h"
#include "units/EnemyActor.h"
#include "units/IcePlayer.h"

namespace {

// The values index kPoolNames, so both must keep the same order.
enum class PoolKind { Actor, Bullet, Effect };
constexpr const char* kPoolNames[] = {"ActorPool", "BulletPool", "EffectPool"};

// Keys the battle logic rents by their literal names, and who rents them.
struct NamedKey {
    const char* key;
    const char* namedBy;
};
// These names are written in code, so a walk over template fields does not find them; the tables
// have to follow the battle logic by hand. namedBy serves only the report text.
constexpr NamedKey kLogicEffectKeys[] = {
    {"Drop_Key", "EnemyActor::DropKey"},          {"Drop_Jewel", "EnemyActor::DropJewel"},
    {"TxtDamage", "EnemyActor::CreateDamageText"}, {"UIPlayerHp", "Actor::CreateHp, Cristal::CreateHp"},
    {"FX_Monster_Death_1", "ActorManager::OnDieEventHandler"}, {"FX_Player_Hit_1", "PlayerActor::SubAttack"},
    {"FX_Electricity_1", "the battle logic"},      {"LineArea", "ArrowEnemy::OnAniEvent_AttackBegin"},
    {"SolidArea", "RangeEnemy::OnAniEvent_AttackBegin"}, {"Laser", "ArcherPlayer::OnSkill"},
    {"FX_Heal", "MagePlayer::OnSkill, MinePlayer::OnSkill"}, {"FX_ShockWave", "IcePlayer::OnSkill"},
    {"Shield", "MinePlayer::OnSkill"},             {"DragonLaser", "DragonEnemy::OnAniEvent_Skill"},
};
constexpr NamedKey kLogicBulletKeys[] = {
    {"RockMissleSkill", "RockEnemy::SkillShoot"},
};

// Sounds the battle logic plays by their literal names: music, then effects.
constexpr NamedKey kLogicMusic[] = {{"Lobby", "MGSound::OnCreate"}};
constexpr NamedKey kLogicEffectSounds[] = {
    {"dash", "ActorManager::OnClickDodge"},  {"dead", "ActorManager::OnDieEventHandler"},
    {"monDead", "ActorManager::OnDieEventHandler"}, {"key", "EnemyActor::DropKey"},
    {"jewel", "EnemyActor::DropJewel"},      {"Archer", "ArrowEnemy::OnAniEvent_Attack"},
    {"treant", "ParabolaEnemy::BasicAttack"}, {"soul", "ArcherPlayer::OnAniEvent_Attack"},
    {"soulSkill", "ArcherPlayer::OnSkill"},  {"dark", "MagePlayer::OnAniEvent_Attack"},
    {"darkSkill", "MagePlayer::OnSkill"},    {"ice", "IcePlayer::OnAniEvent_Attack"},
    {"iceSkill", "IcePlayer::OnSkill"},      {"BombSkill", "MinePlayer::OnSkill"},
};

// Template fields whose string values are pool keys.
struct KeyField {
    const char* field;
    PoolKind pool;
};
// Names are compared exactly, so both spellings of the projectile field are listed.
constexpr KeyField kKeyFields[] = {
    {"_projectleName", PoolKind::Bullet}, {"_projectileName", PoolKind::Bullet},
    {"_hitVFX", PoolKind::Effect},        {"_hitEffectName", PoolKind::Effect},
};

// The states Actor::SetState and the hero and monster loops play.
constexpr const char* kHeroStates[] = {"Idle", "Run", "Attack", "Dead", "Dash", "Attack_Idle", "Attack_Run", "Skill"};
constexpr const char* kMonsterStates[] = {"Idle", "Run", "Attack", "Dead"};

std::string TemplateFile(const std::string& name) { return "templates/" + name + ".json"; }
std::string SceneFile() { return std::string("scenes/") + TemplateChecker::kBattleScene + ".json"; }

// Collects the pool keys named in one component's fields.
class KeyCollector : public qm::FieldVisitorBase {
public:
    // A black-hole shot's _hitEffectName names the bullet it leaves behind, not an effect.
    explicit KeyCollector(const qm::Component& c) : hitIsBullet_(dynamic_cast<const BlackHoleBullet*>(&c) != nullptr) {}
    struct Found {
        std::string key, field;
        PoolKind pool;
    };
    std::vector<Found> found;
    // Empty values are skipped, as an unset field names nothing. _hitEffectName counts as an
    // effect key, except on a BlackHoleBullet, where it is looked for among the bullets.
    void Field(const char* name, std::string& v) override {
        for (const KeyField& f : kKeyFields)
            if (v.size() && std::string_view(name) == f.field)
                found.push_back({v, name, hitIsBullet_ && std::string_view(name) == "_hitEffectName" ? PoolKind::Bullet : f.pool});
    }

private:
    bool hitIsBullet_;
};

// Collects the effect sound names (`_sound` of effects and monsters) in one component's fields.
class SoundCollector : public qm::FieldVisitorBase {
public:
    std::vector<std::string> found;
    void Field(const char* name, std::string& v) override {
        if (v.size() && std::string_view(name) == "_sound") found.push_back(v);
    }
};

class Checker {
public:
    std::vector<SpecProblem> problems;

    // The order matters: the actor checks need the tables, CheckPoolKeys needs served_ and the
    // keys that CheckActor gathered, and CheckSounds needs the names that LoadTemplates gathered.
    void Run() {
        SpecManager::LoadTables();
        LoadTemplates();
        LoadScene();
        for (const HeroSpec& row : SpecManager::_heroData) CheckActor(row.Name, row.Index, true);
        for (const MonsterSpec& row : SpecManager::_monsterData) CheckActor(row.Name, row.Index, false);
        CheckPoolKeys();
        CheckSounds();
    }

private:
    // Only the file and the message are filled in; the fields between them stay 0 or empty.
    void Add(std::string file, std::string message) { problems.push_back({std::move(file), 0, 0, "", "", std::move(message)}); }

    // The loader's own error (one line naming the file and field) is the most useful report.
    std::string LoadError(std::string_view fallback) {
        // Reads from the newest line back. Each caller clears the log before its load, otherwise
        // an older file's error could be reported for this one.
        for (auto it = log_.Lines().rbegin(); it != log_.Lines().rend(); ++it)
            if (it->level == qm::LogLevel::Error) return it->text;
        return std::string(fallback);
    }

    void LoadTemplates() {
        const auto folder = qm::Files::ContentFolder() / "templates";
        std::error_code ec;
        // With ec, a folder that cannot be opened gives an empty loop instead of an exception.
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            if (entry.path().extension() != ".json") continue;
            const std::string name = entry.path().stem().string();
            log_.Clear();
            // A template that loads is searched for sounds at once, whether or not a spec row
            // names it.
            if (qm::GameObject* t = qm::ContentLoader::Template(name)) CollectSounds(TemplateFile(name), *t);
            else Add(TemplateFile(name), LoadError("does not load"));
        }
    }

    // Descends through all children but keeps the template's file, so a sound deep inside is
    // reported under the template it was reached from.
    void CollectSounds(const std::string& file, const qm::GameObject& object) {
        for (const auto& c : object.components()) {
            SoundCollector collector;
            c->visit(collector);
            for (std::string& s : collector.found) sounds_.push_back({std::move(s), file});
        }
        for (const auto& child : object.children()) CollectSounds(file, *child);
    }

    // A sound plays only if MGSound's list holds a source of that name and its clip has a file.
    void CheckSounds() {
        const std::string file = TemplateFile(MGSound::kTemplate);
        const qm::GameObject* root = qm::ContentLoader::Template(MGSound::kTemplate);
        const MGSound* sound = root ? root->GetComponent<MGSound>() : nullptr;
        // Without the list of sources every sound would be reported as missing, so one problem
        // stands for them all.
        if (!sound) {
            Add(file, "missing: every sound of the game plays from the MGSound template's sources");
            return;
        }
        // Names from code are reported under the MGSound template, names from content under the
        // template that has the _sound.
        for (const NamedKey& k : kLogicMusic) CheckSound(sound->Bgm_Audio, "Bgm_Audio", k.key, file, k.namedBy);
        for (const NamedKey& k : kLogicEffectSounds) CheckSound(sound->Effect_Audio, "Effect_Audio", k.key, file, k.namedBy);
        for (const auto& [name, namedBy] : sounds_) CheckSound(sound->Effect_Audio, "Effect_Audio", name, namedBy, "its _sound");
    }

    void CheckSound(const std::vector<qm::Handle<qm::AudioSource>>& list, const char* listName, const std::string& name,
                    const std::string& file, const std::string& namedBy) {
        // Empty handles are passed over and the first source of the name decides. The two messages
        // tell a missing source from a source whose clip is not found.
        const qm::AudioSource* source = nullptr;
        for (const auto& h : list)
            if (h && h->gameObject().name == name) {
                source = h.Get();
                break;
            }
        const std::string what = "sound \"" + name + "\" (played by " + namedBy + ")";
        if (!source) Add(file, what + " has no clip: MGSound." + listName + " has no source of that name");
        else if (!qm::ClipCatalog::Find(source->clip))
            Add(file, what + " has no clip: its source plays '" + source->clip + "', and audio/" + source->clip + ".wav is missing");
    }

    void LoadScene() {
        log_.Clear();
        if (!qm::SceneManager::LoadScene(TemplateChecker::kBattleScene)) {
            Add(SceneFile(), LoadError("does not load"));
            return;
        }
        // Outside a frame the scene is in place at once: the pools have filed their templates,
        // and with no frame run no battle has started.
        ReadPool<ActorPool>(PoolKind::Actor);
        ReadPool<BulletPool>(PoolKind::Bullet);
        ReadPool<EffectPool>(PoolKind::Effect);
        // Set even when a pool was missing; CheckPoolKeys then reports that pool's keys as not
        // served.
        sceneLoaded_ = true;
    }

    template <class P>
    void ReadPool(PoolKind kind) {
        P* pool = world_.FindObjectOfType<P>();
        if (!pool) {
            Add(SceneFile(), std::string("has no ") + kPoolNames[static_cast<int>(kind)]);
            return;
        }
        // The template's object name is the key that named_ is compared with; the pool kinds form
        // a set because one name may be in several pools.
        for (const ObjectInfo& info : pool->_prefabInfos) served_[info._prefab.name].insert(kind);
    }

    // Works from the file inwards: without a template, or with the wrong kind of actor at the
    // root, the later checks have nothing to look at and are skipped.
    void CheckActor(const std::string& name, int index, bool hero) {
        const std::string file = TemplateFile(name);
        const char* table = hero ? "HeroSpec" : "MonsterSpec";
        if (!qm::ContentLoader::TemplateFile(name)) {
            Add(file, std::string("missing: ") + table + " row " + std::to_string(index) + " names the template '" + name + "'");
            return;
        }
        qm::GameObject* root = qm::ContentLoader::Template(name);
        if (!root) return;  // reported by LoadTemplates
        Actor* actor = root->GetComponent<Actor>();
        // dynamic_cast of a null pointer gives null, so a root without any Actor also ends up here
        // as the wrong kind.
        const bool rightKind = hero ? dynamic_cast<PlayerActor*>(actor) != nullptr : dynamic_cast<EnemyActor*>(actor) != nullptr;
        if (!rightKind) {
            Add(file, std::string("the root carries no ") + (hero ? "PlayerActor" : "EnemyActor") + " (the " + table +
                          " row " + std::to_string(index) + " rents it as a " + (hero ? "hero" : "monster") + ")");
            return;
        }
        if (actor->_idx != index)
            Add(file, "_idx is " + std::to_string(actor->_idx) + ", its " + table + " row is " + std::to_string(index));
        const AllianceType side = hero ? AllianceType::Player : AllianceType::Enemy;
        if (actor->_allianceType != side) Add(file, std::string("_allianceType must be ") + (hero ? "Player" : "Enemy"));
        // The test applies to IcePlayer only; 4 and 14 both pass, 3 and 15 are reported.
        if (auto* ice = dynamic_cast<IcePlayer*>(actor); ice && (ice->_shootNum < 4 || ice->_shootNum > 14))
            Add(file, "_shootNum is " + std::to_string(ice->_shootNum) + "; a volley needs 4 to 14 (its start angle table)");
        CheckAnimator(file, *actor, hero);
        CollectKeys(file, *root);
    }

    // A missing _anim ends the check, since the controller is found through it; a sender problem
    // does not, as the states can still be compared.
    void CheckAnimator(const std::string& file, const Actor& actor, bool hero) {
        const qm::Animator* anim = actor._anim.Get();
        if (!anim) {
            Add(file, "_anim is not set: the actor plays its states on it");
            return;
        }
        const AniEventSender* sender = actor._aniEventSender.Get();
        if (!sender) Add(file, "_aniEventSender is not set: attack events would reach nobody");
        else if (&sender->gameObject() != &anim->gameObject())
            Add(file, "_aniEventSender is on '" + sender->gameObject().name + "', not on the animator's object '" +
                          anim->gameObject().name + "' where the events arrive");
        log_.Clear();
        const auto controller = qm::AnimatorControllerLibrary::Get(anim->controller);
        const std::string controllerFile = "animation/" + anim->controller + ".json";
        if (!controller) {
            Add(controllerFile, LoadError("does not load") + " (the animator of " + file + ")");
            return;
        }
        // std::begin gives the same pointer type for both arrays, so one loop serves the eight
        // hero states and the four monster states.
        const auto* first = hero ? std::begin(kHeroStates) : std::begin(kMonsterStates);
        const auto* last = hero ? std::end(kHeroStates) : std::end(kMonsterStates);
        for (const auto* s = first; s != last; ++s)
            if (controller->FindState(*s) < 0)
                Add(controllerFile, std::string("no state \"") + *s + "\", which " + (hero ? "heroes" : "monsters") +
                                        " play (the animator of " + file + ")");
        if (controller->FindParameter("Attack") < 0)
            Add(controllerFile, "no float parameter \"Attack\" (the attack speed is set on it; the animator of " + file + ")");
        const int attack = controller->FindState("Attack");
        // Already reported by the loop above, as Attack is in both state lists.
        if (attack < 0) return;
        const auto& events = controller->states()[static_cast<size_t>(attack)].events;
        for (const char* needed : {"OnAniEvent_Attack", "OnAniEvent_AttackEnd"}) {
            const bool has = std::any_of(events.begin(), events.end(), [&](const qm::AnimationEvent& e) { return e.name == needed; });
            if (!has) Add(controllerFile, std::string("state \"Attack\" has no event ") + needed + " (the animator of " + file + ")");
        }
    }

    // Like CollectSounds, it walks down the children under one file name. The stored text names
    // file and field, in the form templates/FIREBAT.json (_hitVFX).
    void CollectKeys(const std::string& file, const qm::GameObject& object) {
        for (const auto& c : object.components()) {
            KeyCollector collector(*c);
            c->visit(collector);
            for (const auto& f : collector.found) named_.push_back({f.key, f.pool, file + " (" + f.field + ")"});
        }
        for (const auto& child : object.children()) CollectKeys(file, *child);
    }

    void CheckPoolKeys() {
        // With no scene served_ is empty, and every key would be reported on top of the one real
        // problem.
        if (!sceneLoaded_) return;
        for (const HeroSpec& row : SpecManager::_heroData) named_.push_back({row.Name, PoolKind::Actor, "HeroSpec"});
        for (const MonsterSpec& row : SpecManager::_monsterData) named_.push_back({row.Name, PoolKind::Actor, "MonsterSpec"});
        for (const NamedKey& k : kLogicEffectKeys) named_.push_back({k.key, PoolKind::Effect, k.namedBy});
        for (const NamedKey& k : kLogicBulletKeys) named_.push_back({k.key, PoolKind::Bullet, k.namedBy});
        // Bullets name their own hit effects: every bullet template served is read too.
        for (const auto& [key, kinds] : served_)
            if (kinds.count(PoolKind::Bullet))
                if (qm::GameObject* t = qm::ContentLoader::Template(key)) CollectKeys(TemplateFile(key), *t);
        // A key is reported at most once per pool, under whoever named it first; the same key
        // wanted from two pools is checked for each.
        std::set<std::pair<std::string, int>> reported;
        for (const Named& n : named_) {
            if (!reported.insert({n.key, static_cast<int>(n.pool)}).second) continue;
            // Two cases: no pool has the key, or some pool has it but not the one it is rented
            // from, as when an effect key is filed only in BulletPool.
            const auto it = served_.find(n.key);
            const char* pool = kPoolNames[static_cast<int>(n.pool)];
            if (it == served_.end())
                Add(SceneFile(), std::string(pool) + "._prefabInfos has no entry \"" + n.key + "\" (named by " + n.namedBy + ")");
            else if (!it->second.count(n.pool))
                Add(SceneFile(), "\"" + n.key + "\" is served by another pool than " + pool + " (named by " + n.namedBy + ")");
        }
    }

    struct Named {
        std::string key;
        PoolKind pool;
        std::string namedBy;
    };
    // Declared before world_, so it is built first and destroyed last, and the capture spans the
    // whole life of the world.
    qm::LogCapture log_;
    qm::World world_;
    bool sceneLoaded_ = false;
    // Template name to the pools whose _prefabInfos hold it.
    std::map<std::string, std::set<PoolKind>> served_;
    std::vector<Named> named_;
    std::vector<std::pair<std::string, std::string>> sounds_;  // a content sound name, its file
};

}  // namespace

std::vector<SpecProblem> TemplateChecker::Check(const std::filesystem::path& contentDir) {
    std::error_code ec;
    // A folder without templates gives no problems and leaves the process state as it was.
    if (!std::filesystem::is_directory(contentDir / "templates", ec)) return {};
    const std::filesystem::path previous = qm::Files::ContentFolder();
    // The content folder is process-wide, so the former one is kept and put back after the check.
    qm::Files::SetContentFolder(contentDir);
    // Cleared here and after the check, so that a controller read under one folder is not used
    // under the other.
    qm::AnimatorControllerLibrary::Clear();
    std::vector<SpecProblem> problems;
    {
        // The inner block destroys the Checker and its world before the folder changes back;
        // problems must be moved out before that.
        Checker checker;
        checker.Run();
        problems = std::move(checker.problems);
    }
    qm::AnimatorControllerLibrary::Clear();
    qm::Files::SetContentFolder(previous);
    return problems;
}
