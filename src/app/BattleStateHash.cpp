/*
 * Boils the running battle down to a few counts and digests, and words the differences between two
 * such states. Take runs the actors and the director through separate hashes, so a mismatch points
 * to one of them; a missing manager leaves its fields at zero. The order and width of the values
 * fed in are part of the result: moving a line or changing a type makes earlier recordings
 * disagree.
 */
#include "app/BattleStateHash.h"

#include <cstring>

#include "actors/Actor.h"
#include "battle/ActorManager.h"
#include "battle/InGameManager.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"

namespace {

// FNV-1a, 64 bits: small, stable across compilers and machines.
class Fnv {
public:
    // Hashes the object's raw bytes, so T must be trivially copyable and free of padding, whose
    // bytes are unspecified; a Vec3 takes the overload below, component by component.
    template <class T> void Add(const T& value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) hash_ = (hash_ ^ b) * 0x100000001b3ULL;
    }
    void Add(const qm::Vec3& v) { Add(v.x), Add(v.y), Add(v.z); }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ULL;
};

void AddActors(Fnv& h, const std::vector<qm::Handle<Actor>>& list, uint16_t& living) {
    for (const qm::Handle<Actor>& handle : list) {
        const Actor* a = handle.Get();
        if (!a) {
            // A handle whose actor is gone still leaves a mark: one actor plus one empty handle
            // hashes differently from that actor alone.
            h.Add(uint8_t{0});
            continue;
        }
        h.Add(a->_idx);
        h.Add(static_cast<int>(a->_unitType));
        h.Add(static_cast<int>(a->_actorState));
        h.Add(a->transform().position());
        h.Add(a->_hp);
        h.Add(a->_skillTimer);
        // The crystal and dead actors still in the list are hashed above but not counted.
        if (a->_unitType != UnitType::Cristal && !a->IsDead()) ++living;
    }
}

}  // namespace

BattleStateHash BattleStateHash::Take() {
    BattleStateHash s;
    s.random = qm::Random::StateDigest();
    if (const ActorManager* manager = ActorManager::Instance()) {
        Fnv h;
        AddActors(h, manager->_player, s.heroes);
        h.Add(uint8_t{0xff});  // heroes end here, so a hero cannot pass for a monster
        AddActors(h, manager->_monster, s.monsters);
        s.actors = h.value();
    }
    if (const InGameManager* director = InGameManager::Instance()) {
        Fnv h;
        h.Add(director->_currentWave);
        h.Add(director->_levelUp);
        h.Add(director->_nextWaveTimer);
        h.Add(director->_keyCount);
        h.Add(director->_jewelCount);
        s.wave = director->_currentWave;
        s.director = h.value();
    }
    return s;
}

// The counts print both numbers; a digest can only tell which group differs, not by how much.
std::string BattleStateHash::Difference(const BattleStateHash& recorded) const {
    std::string out;
    auto say = [&](const std::string& part) { out += (out.empty() ? "" : "; ") + part; };
    auto count = [&](const char* name, long now, long then) {
        if (now != then) say(std::string(name) + " " + std::to_string(now) + " (recorded " + std::to_string(then) + ")");
    };
    count("wave", wave, recorded.wave);
    count("heroes alive", heroes, recorded.heroes);
    count("monsters alive", monsters, recorded.monsters);
    if (actors != recorded.actors) say("actor positions, HP or states");
    if (director != recorded.director) say("the director's wave timer, keys or jewels");
    if (random != recorded.random) say("the random generator's state");
    return out;
}
