#pragma once
// The wave director: runs the chapter wave by wave from the chapter table — opens the wave's
// spawn points, raises the banner callback, spawns the wave's monsters one at a time at a fixed
// interval at random open points scaled to the wave's level — and, once no monster is left,
// starts the next wave (after a level-up choice if asked) or ends the chapter. Also counts the
// keys and jewels picked up in this battle.
//
// Its tick reads the actor manager's monster list; like the actor manager it ticks before the
// actors (execution order -100).
#include <vector>

#include "core/MonoSingleton.h"
#include "data/ChapterSpec.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Delegate.h"
#include "engine/scene/Handle.h"

namespace qm {
class GameObject;
}

class InGameManager : public MonoSingleton<InGameManager> {
public:
    int _currentWave = 1;        // wave under way, or the next one once it has ended
    bool _isWaveOn = true;       // from a wave's start until all its monsters are spawned
    int _levelUp = 0;            // LevelUp of the wave that ended last
    float _nextWaveTimer = 5.f;  // countdown handed to every wave routine
    std::vector<qm::Handle<qm::GameObject>> _spawnPos;  // entry i opens when CristalCnt > i
    int _keyCount = 0;
    int _jewelCount = 0;
    qm::Delegate<void(int)> OnEndTimerWaveHandler;  // (levelUp) when a wave has spawned out
    qm::Delegate<void()> OnSelectUiHandler;         // show the level-up choice
    qm::Delegate<void(bool, int)> OnWaveUiHandler;  // (isOn, wave) show / hide the banner

    void visit(qm::FieldVisitor& v) override;
    void OnStart() override;
    void OnDestroy() override;
    void Tick() override;

    void Init();
    qm::Routine StartWave(float timer);
    void GetWaveSpec();
    qm::Routine SpawnEnemy(std::vector<const ChapterSpec*> spec, float timer, int mobCnt, int lv);
    void EndWaveTimer(int levelUp);
    qm::Routine OnSelect();
    void CheckMonster();
    void CristalActive(int cnt);
    float GetTimer(int monsterCnt, float maxTimer) const;

private:
    // Raises the game over once; the director does nothing more afterwards.
    void EndChapter();
    bool _isChapterComplete = false;  // game over raised; nothing more happens
};
