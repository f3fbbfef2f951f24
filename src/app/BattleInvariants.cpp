/*
 * Checks a running battle against a set of rules and reports the first one broken as a sentence;
 * an empty string means nothing was found. Install hangs the checks on the run's frame callback:
 * CheckFrame goes through log, pools, actors and time scale in that order, and CheckLeftovers
 * follows once, at the end of the run-on. The pool check fills tallies_ from the pools' own
 * counts, then from a walk over the scene, and compares the two. The pool and actor checks share
 * seen_ as scratch space, clearing it before each use and sorting it with Twice before Listed
 * searches it.
 */
#include "app/BattleInvariants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <unordered_map>

#include "actors/ActorPool.h"
#include "battle/ActorManager.h"
#include "battle/HpBar.h"
#include "battle/MNUi.h"
#include "core/EffectPool.h"
#include "core/VfxEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "projectiles/BulletPool.h"
#include "projectiles/DefaultBullet.h"
#include "units/CurrencyGet.h"

namespace {

// %g drops trailing zeros, so 50 of 120 reads "50/120"; a NaN still prints as text and so shows up
// in the message.
std::string Hp(const Actor& a) {
    char text[64];
    std::snprintf(text, sizeof text, "%g/%g", static_cast<double>(a._hp), static_cast<double>(a._hpMax));
    return text;
}

// An empty handle counts as not shown, and so does a panel that is switched on under a hidden
// parent.
bool Shown(const qm::Handle<qm::GameObject>& panel) { return panel && panel->activeInHierarchy(); }

// A binary search: `sorted` must have been through Twice since its last push_back, or entries that
// are there can be missed.
bool Listed(const std::vector<const void*>& sorted, const void* p) { return std::binary_search(sorted.begin(), sorted.end(), p); }

// Sorts `seen` and names the first entry found twice, or gives empty.
const void* Twice(std::vector<const void*>& seen) {
    // Sorting puts equal pointers side by side, the only place adjacent_find looks, and leaves the
    // list ready for Listed.
    std::sort(seen.begin(), seen.end());
    const auto it = std::adjacent_find(seen.begin(), seen.end());
    return it == seen.end() ? nullptr : *it;
}

// One pool's loans: each copy alive, active, lent once; then a tally per key of the pool's own
// counts, for the walk over the scene.
template <class T>
std::string CheckLoans(const ObjectPool<T>& pool, const char* what, std::vector<const void*>& seen,
                       std::vector<BattleInvariants::Tally>& tallies) {
    seen.clear();
    for (const qm::Handle<T>& h : pool.RentedObjects()) {
        const T* copy = h.Get();
        if (!copy) return std::string(what) + ": a copy on loan was destroyed";
        if (!copy->gameObject().activeSelf()) return std::string(what) + ": " + copy->gameObject().name + " is on loan but inactive";
        // The object's address is kept, not the component's, because the code below casts these
        // pointers back to GameObject to read names.
        seen.push_back(&copy->gameObject());
    }
    if (const void* twice = Twice(seen))
        return std::string(what) + ": " + static_cast<const qm::GameObject*>(twice)->name + " is on loan twice";
    for (const ObjectInfo& info : pool._prefabInfos) {
        // The tally points at the prefab's name instead of copying it, so it must not outlive the
        // pool's prefab infos.
        BattleInvariants::Tally t{&info._prefab.name, what};
        t.idle = pool.IdleCount(info._prefab.name);
        // Each comparison adds 0 or 1: loans named A, A and B give key A a count of 2.
        for (const void* p : seen) t.rented += static_cast<const qm::GameObject*>(p)->name == info._prefab.name;
        tallies.push_back(t);
    }
    return {};
}

// Goes through `o` and all its descendants, so a copy is found under whatever parent it hangs. It
// goes by the object's own active flag, as CheckLoans does, so a copy under a hidden parent still
// counts as active.
void CountCopies(const qm::GameObject& o, const std::unordered_map<std::string_view, size_t>& byKey,
                 std::vector<BattleInvariants::Tally>& tallies) {
    if (const auto it = byKey.find(o.name); it != byKey.end()) {
        BattleInvariants::Tally& t = tallies[it->second];
        (o.activeSelf() ? t.active : t.inactive) += 1;
    }
    for (const auto& child : o.children()) CountCopies(*child, byKey, tallies);
}

}  // namespace

std::string BattleInvariants::Violation::ToText() const {
    char at[64];
    // Only the seed and the time go through the fixed buffer; the hero's name and the message can
    // be of any length and are joined as strings.
    std::snprintf(at, sizeof at, ", seed %llu, at %.2f s: ", static_cast<unsigned long long>(seed), time);
    return hero + at + what;
}

void BattleInvariants::Install(SimOptions& options) {
    options.runOnFrames = kRunOnFrames;
    // The callback keeps `this`, so this object must outlive the run. It copies afterFrame, hero
    // and seed as they stand now, so the caller has to set them before Install; `mutable` lets
    // overFrames count on from call to call.
    options.afterFrame = [this, driver = options.afterFrame, hero = options.hero, seed = options.seed,
                          overFrames = 0](bool over) mutable {
        // When the caller's own callback ends the run, this frame is not checked and no violation
        // is recorded.
        if (driver && !driver(over)) return false;
        std::string what = CheckFrame();
        ++framesChecked_;
        // The end frame and then the run-on: the leftovers are looked at after the last one.
        if (what.empty() && over && ++overFrames == 1 + kRunOnFrames) {
            // With 900 run-on frames this is reached at overFrames 901: one for the frame that
            // ended the battle, then the run-on. A run cut off by the time limit never passes
            // `over` as true, so it does not get here.
            what = CheckLeftovers();
            leftoversChecked_ = true;
        }
        if (what.empty()) return true;
        // Returning false makes BattleSim::Run stop stepping, so no later violation replaces this
        // one.
        violation_ = Violation{hero, seed, qm::World::Current().time().time, std::move(what)};
        return false;
    };
}

std::string BattleInvariants::CheckFrame() {
    // Keeps the clock CheckLeftovers reads. If the last monster leaves the list at 42 s,
    // clearSince_ becomes 42 and later clear frames do not move it; the next monster sets it back
    // to -1. Without a manager the field counts as clear.
    const ActorManager* manager = ActorManager::Instance();
    if (manager && !manager->_monster.empty()) clearSince_ = -1.0;
    else if (clearSince_ < 0.0) clearSince_ = qm::World::Current().time().time;
    // The first answer that is not empty wins. The pools go before the actors because CheckActors
    // skips destroyed copies on loan, counting on CheckPools to have named them.
    std::string what = CheckLog();
    if (what.empty()) what = CheckPools();
    if (what.empty()) what = CheckActors();
    if (what.empty()) what = CheckTimeScale();
    return what;
}

std::string BattleInvariants::CheckPools() {
    tallies_.clear();
    std::string what;
    if (const ObjectPool<Actor>* actors = ActorPool::Instance()) what = CheckLoans(*actors, "actors", seen_, tallies_);
    if (what.empty())
        if (const ObjectPool<DefaultBullet>* bullets = BulletPool::Instance()) what = CheckLoans(*bullets, "shots", seen_, tallies_);
    if (what.empty())
        if (const ObjectPool<VfxEffect>* effects = EffectPool::Instance()) what = CheckLoans(*effects, "effects", seen_, tallies_);
    // After a failed CheckLoans the tallies are incomplete, so they must not be compared with the
    // scene.
    if (!what.empty()) return what;
    // Over the scene's objects named after a pool key, in one walk: every active copy is on loan
    // and every inactive one idle in its queue (a copy in both places, idle twice or in neither
    // makes these counts differ). The keys stay as the scene loaded them, so their index is kept.
    if (byKey_.size() != tallies_.size()) {
        // Rebuilt only when the number of keys changes, as when a pool comes or goes. Until then
        // the stored positions rely on the tallies being filled in the same order each frame.
        byKey_.clear();
        for (size_t i = 0; i < tallies_.size(); ++i) byKey_.emplace(*tallies_[i].key, i);
    }
    for (const auto& scene : qm::World::Current().scenes())
        for (const auto& root : scene->roots()) CountCopies(*root, byKey_, tallies_);
    for (const Tally& t : tallies_) {
        // With two copies of a key on loan and one idle, the walk must find two active and one
        // inactive. If the idle one were switched on, it would find three active against two on
        // loan and report that here.
        if (t.active != t.rented)
            return std::string(t.what) + ": " + *t.key + " has " + std::to_string(t.active) + " active copies but " +
                   std::to_string(t.rented) + " on loan";
        if (static_cast<size_t>(t.inactive) != t.idle)
            return std::string(t.what) + ": " + *t.key + " has " + std::to_string(t.inactive) + " inactive copies but " +
                   std::to_string(t.idle) + " idle in its queue";
    }
    return {};
}

std::string BattleInvariants::CheckActors() {
    const ActorManager* manager = ActorManager::Instance();
    if (!manager) return {};
    // Both ends are in range. An infinite HP under an infinite maximum would pass the comparisons,
    // so isfinite is needed to turn it down.
    const auto hpInRange = [](const Actor& a) { return std::isfinite(a._hp) && a._hp >= 0.f && a._hp <= a._hpMax; };

    // The lists: living, active, each actor once.
    seen_.clear();
    for (const auto* list : {&manager->_player, &manager->_monster}) {
        const char* side = list == &manager->_player ? "party" : "monster";
        for (const qm::Handle<Actor>& h : *list) {
            const Actor* a = h.Get();
            if (!a) return std::string("a destroyed actor is in the ") + side + " list";
            const std::string& name = a->gameObject().name;
            // Death is tested before the HP range, so a dead actor is reported as left in the list
            // rather than by its HP.
            if (a->IsDead()) return "dead " + name + " (HP " + Hp(*a) + ") is still in the " + side + " list after its death";
            if (!a->gameObject().activeInHierarchy()) return "inactive " + name + " is in the " + side + " list";
            if (!hpInRange(*a)) return name + " has HP " + Hp(*a);
            seen_.push_back(a);
        }
    }
    // Both sides went into one list, so an actor in the party and among the monsters at once is
    // caught too. The sort done here also serves the Listed calls on loaned actors below.
    if (const void* twice = Twice(seen_)) return static_cast<const Actor*>(twice)->gameObject().name + " is listed twice";
    // The main hero's position in the party, which the switch counts on.
    if (const Actor* main = manager->_currentPlayer.Get(); main && !main->IsDead()) {
        // The index is tested against the party's size before it is used. A missing or dead main
        // hero is not held to this rule.
        const int i = manager->_currentPlayerIdx;
        if (i < 0 || i >= static_cast<int>(manager->_player.size()) || manager->_player[static_cast<size_t>(i)] != main)
            return "the main hero " + main->gameObject().name + " is not at its index " + std::to_string(i) + " in the party";
    }

    const ObjectPool<Actor>* actors = ActorPool::Instance();
    if (actors) {
        for (const qm::Handle<Actor>& h : actors->RentedObjects()) {
            const Actor* a = h.Get();
            if (!a) continue;  // the pool check names it
            if (!hpInRange(*a)) return a->gameObject().name + " has HP " + Hp(*a);
            if (!Listed(seen_, a))
                return a->gameObject().name + " (HP " + Hp(*a) + ") is on loan but neither in the party nor in the monster list";
        }
        // The same rule from the other side, for monsters only: party members need not come from
        // the pool. The handles can be followed without a test because the list loop above has
        // already returned on a destroyed actor.
        for (const qm::Handle<Actor>& h : manager->_monster)
            if (std::find(actors->RentedObjects().begin(), actors->RentedObjects().end(), h) == actors->RentedObjects().end())
                return "listed monster " + h->gameObject().name + " is not on loan from the actor pool";
    }

    // HP bars: each one on loan belongs to one living party member, and each member's bar is on loan.
    const ObjectPool<VfxEffect>* effects = EffectPool::Instance();
    if (!effects) return {};
    // From here on seen_ holds HP bars instead of actors.
    seen_.clear();
    for (const qm::Handle<Actor>& h : manager->_player) {
        const HpBar* bar = h->_hpBar.Get();
        // A member without a bar is allowed; only a bar that exists must be on loan.
        if (!bar) continue;
        const VfxEffect* effect = bar->GetComponent<VfxEffect>();
        const auto& lent = effects->RentedObjects();
        if (!effect || std::find(lent.begin(), lent.end(), effect) == lent.end())
            return h->gameObject().name + " shows an HP bar that is not on loan";
        seen_.push_back(bar);
    }
    // Sorts the bars as well, which the Listed call below needs.
    if (Twice(seen_)) return "two party members share one HP bar";
    for (const qm::Handle<VfxEffect>& h : effects->RentedObjects()) {
        // The effect pool lends other effects too; those without an HpBar are passed over.
        const HpBar* bar = h ? h->GetComponent<HpBar>() : nullptr;
        if (bar && !Listed(seen_, bar)) return "HP bar " + h->gameObject().name + " is on loan but no living party member shows it";
    }
    return {};
}

std::string BattleInvariants::CheckTimeScale() const {
    const float scale = qm::World::Current().time().timeScale;
    if (!std::isfinite(scale) || scale < 0.f) return "the time scale is " + std::to_string(scale);
    const MNUi* hud = MNUi::Instance();
    // Without a HUD no panel can explain a stopped clock, so only the range above is checked.
    if (!hud) return {};
    const bool cards = Shown(hud->_uiSelect);
    const bool paused = cards || Shown(hud->_uiOption);
    if (scale == 0.f && !paused) return "time stands still with neither the level-up nor the options panel open";
    if (cards && scale != 0.f) return "the level-up panel is open but time runs (scale " + std::to_string(scale) + ")";
    return {};
}

std::string BattleInvariants::CheckLog() {
    const auto& lines = log_.Lines();
    // logSeen_ lasts between calls, so each frame reads only the lines added since. A return from
    // inside the loop does not move past the offending line, so another call would report it
    // again.
    for (; logSeen_ < lines.size(); ++logSeen_) {
        const qm::LogLine& line = lines[logSeen_];
        if (line.level == qm::LogLevel::Error) return "logged an error: " + line.text;
        // The refusal is known by its opening words, whatever its level, so this text must follow
        // the engine's wording.
        if (line.text.starts_with("Routine couldn't be started")) return "a routine was refused: " + line.text;
    }
    return {};
}

std::string BattleInvariants::CheckLeftovers() {
    // Monsters still about (the party fell) go on shooting, and what a last fight fired is
    // still under way for a while: only a field clear for a good while must be empty.
    const double now = qm::World::Current().time().time;
    // A field clear since 100 s is looked at from 106 s on. clearSince_ is only as fresh as the
    // last CheckFrame, so that has to run every frame.
    if (!ActorManager::Instance() || clearSince_ < 0.0 || now - clearSince_ < kQuietSeconds) return {};
    if (const ObjectPool<DefaultBullet>* bullets = BulletPool::Instance())
        for (const qm::Handle<DefaultBullet>& h : bullets->RentedObjects())
            if (h) return "shot " + h->gameObject().name + " is still on loan after the battle";
    // A drop waits where it fell until the main hero picks it up; with none left it waits for good.
    const Actor* main = ActorManager::Instance()->_currentPlayer.Get();
    const bool pickedUp = main && !main->IsDead();
    if (const ObjectPool<VfxEffect>* effects = EffectPool::Instance())
        for (const qm::Handle<VfxEffect>& h : effects->RentedObjects()) {
            // HP bars are left to CheckActors. A drop counts as left over only while a living main
            // hero could have picked it up.
            if (!h || h->GetComponent<HpBar>() || (!pickedUp && h->GetComponent<CurrencyGet>())) continue;
            return "effect " + h->gameObject().name + " is still on loan after the battle";
        }
    return {};
}
