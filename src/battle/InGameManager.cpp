/*
 * Drives a chapter as a loop of routines and one polling check. StartWave counts down and shows
 * the banner, GetWaveSpec turns the wave's table rows into totals, and SpawnEnemy releases the
 * monsters, then raises OnEndTimerWaveHandler, which lands in EndWaveTimer. From then on
 * CheckMonster, run by the tick, waits for the actor manager's monster list to empty before it
 * starts the next wave or ends the chapter. _isWaveOn is the latch between the two halves.
 */
#include "battle/InGameManager.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "actors/ActorPool.h"
#include "battle/ActorManager.h"
#include "data/MonsterSpec.h"
#include "data/SpecManager.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

// Managers before the actors they drive.
QM_REGISTER_COMPONENT_ORDER(InGameManager, -100);

namespace {

// Shortest text that reads back as the same float ("8", "2", "0.33333334").
std::string FloatText(float value) {
    // to_chars writes no terminator, so the string is cut at result.ptr; the shortest form of a
    // float fits easily in 32 characters.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

void InGameManager::visit(qm::FieldVisitor& v) {
    v.Field("_currentWave", _currentWave);
    v.Field("_isWaveOn", _isWaveOn);
    v.Field("_levelUp", _levelUp);
    v.Field("_nextWaveTimer", _nextWaveTimer);
    v.List("_spawnPos", _spawnPos);
    v.Field("_keyCount", _keyCount);
    v.Field("_jewelCount", _jewelCount);
}

void InGameManager::OnStart() {
    // This link is what moves the chapter on: without it _isWaveOn would stay true after the
    // spawning and CheckMonster would return early forever.
    OnEndTimerWaveHandler.Set(this, &InGameManager::EndWaveTimer);
    StartRoutine(StartWave(_nextWaveTimer));
}

void InGameManager::OnDestroy() { OnEndTimerWaveHandler.Remove(this, &InGameManager::EndWaveTimer); }

void InGameManager::Tick() { CheckMonster(); }

void InGameManager::Init() { StartRoutine(StartWave(_nextWaveTimer)); }

// Expects _isWaveOn to be true already: the first wave has it from the field's initial value,
// later ones from CheckMonster.
qm::Routine InGameManager::StartWave(float timer) {
    const std::vector<const ChapterSpec*> rows = SpecManager::GetChapterSpec(_currentWave);
    if (rows.empty()) {
        // A hole in the chapter table: nothing can spawn, so rather than wait forever the
        // chapter ends here, as it would after its last wave.
        qm::Log::Error("no chapter rows for wave " + std::to_string(_currentWave) + "; the chapter ends here");
        EndChapter();
        co_return;
    }
    CristalActive(rows.front()->CristalCnt);
    // With a timer of 5 the banner appears after 4 s and stays for 5 s, so spawning begins 9 s
    // after the routine started.
    co_await qm::Wait(timer - 1.f);
    OnWaveUiHandler.Invoke(true, _currentWave);
    co_await qm::Wait(timer);
    OnWaveUiHandler.Invoke(false, _currentWave);
    _levelUp = 0;
    GetWaveSpec();
}

void InGameManager::GetWaveSpec() {
    std::vector<const ChapterSpec*> rows = SpecManager::GetChapterSpec(_currentWave);
    int count = 0;
    float total = 0.f;
    int level = 0;
    for (const ChapterSpec* row : rows) {
        count += row->MobCnt;
        total += row->Timer;
        level = row->MobLv;
    }
    // The rows' times are pooled and spread evenly: 6 monsters in 20 s and 4 in 10 s give 30 / 10
    // = 3 s between spawns. The level is that of the last row and holds for the whole wave.
    const float interval = total / static_cast<float>(count);
    qm::Log::Info("monsterCnt : " + std::to_string(count) + ", maxTimer : " + FloatText(total) +
                  ", maxTimer :" + FloatText(interval));
    StartRoutine(SpawnEnemy(std::move(rows), interval, count, level));
}

qm::Routine InGameManager::SpawnEnemy(std::vector<const ChapterSpec*> spec, float timer, int mobCnt, int lv) {
    const int gates = spec.empty() ? 0 : spec.front()->CristalCnt;
    std::vector<const MonsterSpec*> pickList;
    for (const ChapterSpec* row : spec) {
        const MonsterSpec* record = SpecManager::GetMonsterSpec(row->MobIdx);
        if (!record) {
            qm::Log::Error("no monster spec row " + std::to_string(row->MobIdx));
            continue;
        }
        // One entry per monster, erased once drawn, so the order is random while the numbers per
        // kind stay exactly those of the table.
        pickList.insert(pickList.end(), static_cast<size_t>(std::max(row->MobCnt, 0)), record);
    }
    if (gates < 1 && mobCnt > 0)
        qm::Log::Warning("wave " + std::to_string(_currentWave) + " opens no spawn point (CristalCnt " +
                         std::to_string(gates) + "); its monsters come out of the first one");
    int spawned = 0;
    while (spawned < mobCnt && !pickList.empty()) {
        const int a = qm::Random::RandomInt(0, static_cast<int>(pickList.size()));
        const MonsterSpec* picked = pickList[static_cast<size_t>(a)];
        ObjectPool<Actor>* pool = ActorPool::Instance();
        Actor* monster = pool ? pool->RentalObject(picked->Name) : nullptr;
        const int g = qm::Random::RandomInt(0, gates);
        if (monster && g < static_cast<int>(_spawnPos.size()) && _spawnPos[static_cast<size_t>(g)]) {
            qm::Vec3 offset = qm::Random::InsideUnitSphere() * 3.f;
            // Flattened and then normalized, the offset puts the monster one unit from the point
            // in a random horizontal direction; a near-zero vector cannot be normalized and
            // becomes no offset.
            offset.y = 0.f;
            offset = qm::Magnitude(offset) > 0.00001f ? qm::Normalized(offset) : qm::Vec3(0.f);
            monster->transform().SetPosition(_spawnPos[static_cast<size_t>(g)]->transform().position() + offset);
            ActorManager* manager = ActorManager::Instance();
            monster->DieEventHandler.Set(manager, &ActorManager::OnDieEventHandler);
            monster->InitActor();
            // The level multiplies the values present after InitActor, and the current values are
            // then copied from the maxima: at level 3, 100 health becomes 300 of 300. UpdateHp has
            // to follow so the bar shows the scaled health.
            monster->_maxAttackPower *= static_cast<float>(lv);
            monster->_attackPower = monster->_maxAttackPower;
            monster->_hpMax *= static_cast<float>(lv);
            monster->_hp = monster->_hpMax;
            monster->UpdateHp();
            if (manager) manager->_monster.emplace_back(monster);
        } else if (monster) {
            qm::Log::Error("spawn point " + std::to_string(g) + " is missing");
            pool->ReturnObject(monster);
        }
        pickList.erase(pickList.begin() + a);
        // Also waited after the last monster, so the wave ends one interval after its final spawn.
        // A draw that produced no monster still uses up its turn.
        co_await qm::Wait(timer);
        spawned += 1;
    }
    OnEndTimerWaveHandler.Invoke(spec.empty() ? 0 : spec.front()->LevelUp);
}

void InGameManager::EndWaveTimer(int levelUp) {
    _levelUp = levelUp;
    _isWaveOn = false;
    _currentWave += 1;
}

qm::Routine InGameManager::OnSelect() {
    co_await qm::Wait(1.f);
    OnSelectUiHandler.Invoke();
}

void InGameManager::CheckMonster() {
    if (_isChapterComplete) return;
    const ActorManager* manager = ActorManager::Instance();
    if (_isWaveOn || (manager && !manager->_monster.empty())) return;
    const ChapterSpec* lastRow = SpecManager::GetChapterSpecs(static_cast<int>(SpecManager::_chapterData.size()));
    const int lastWave = lastRow ? lastRow->Wave : 0;
    // EndWaveTimer has already advanced the number: with 10 as the last wave, _currentWave is 11
    // once that wave has spawned out.
    if (_currentWave == lastWave + 1) {
        EndChapter();
        return;
    }
    if (_levelUp == 1) StartRoutine(OnSelect());
    StartRoutine(StartWave(_nextWaveTimer));
    // Closes the latch at once, or the next tick would find the list still empty and start the
    // same wave again.
    _isWaveOn = true;
}

void InGameManager::EndChapter() {
    if (_isChapterComplete) return;
    // Set before the callback is raised, so a nested call returns at the guard; both StartWave and
    // CheckMonster can get here.
    _isChapterComplete = true;
    if (ActorManager* m = ActorManager::Instance()) m->OnGameOverHandler.Invoke();
}

// Only opens points, so those of earlier waves stay open even when a later wave asks for fewer.
void InGameManager::CristalActive(int cnt) {
    for (int i = 0; i < cnt && i < static_cast<int>(_spawnPos.size()); ++i) {
        qm::GameObject* point = _spawnPos[static_cast<size_t>(i)].Get();
        if (point && !point->activeSelf()) point->SetActive(true);
    }
}

float InGameManager::GetTimer(int monsterCnt, float maxTimer) const {
    return maxTimer / static_cast<float>(monsterCnt);
}
