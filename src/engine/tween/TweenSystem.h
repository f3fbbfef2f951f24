#pragma once
// Owns every tween of a world and advances them. Records come from a pool of fixed chunks, so
// a steady game creates, plays, restarts and kills tweens without touching the heap; running
// tweens sit in one list per update mode.
//
// This system advances frame tweens in scaled time (Update, order 300). Two TweenSteppers made
// with it advance the per-physics-step tweens (FixedStep, order 100) and the unscaled ones
// (Update, order 310). A tween created during an update pass first moves in the next pass.
//
// Sequences own their steps: a step's start value is read when the sequence reaches it, its
// completion callback runs when the sequence passes its end, and killing the sequence kills
// them. A tween whose target was destroyed stops (free-standing: killed; inside a sequence:
// skipped) without its target being touched or its callbacks raised.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/System.h"
#include "engine/tween/TweenRecord.h"

namespace qm {

class World;
class Object;

class TweenSystem final : public System {
public:
    TweenSystem();

    // The world's tween system, made with its steppers on first use.
    static TweenSystem& Of(World& world);
    // The current world's, or null when it has none yet.
    static TweenSystem* Find();

    void Update(float dt) override;
    // Advances the running tweens of one mode by dt seconds of that mode's clock.
    void Advance(UpdateMode mode, float dt);

    // A fresh record of `kind`, scheduled to play in Frame mode.
    uint32_t Create(TweenKind kind);
    TweenRecord& At(uint32_t index) { return chunks_[index / kChunk][index % kChunk]; }
    const TweenRecord& At(uint32_t index) const { return chunks_[index / kChunk][index % kChunk]; }
    // The record while (index, generation) names a live one.
    TweenRecord* Get(uint32_t index, uint32_t generation);

    void Play(uint32_t index);
    void Pause(uint32_t index) {
        Stirred(index);
        At(index).playing = false;
    }
    void Restart(uint32_t index);
    // Jumps to the end of the last loop (the current one when endless) and completes.
    void Complete(uint32_t index);
    // With `complete`, completes first (so its callback runs); otherwise stops where it is.
    void Kill(uint32_t index, bool complete = false);
    void SetMode(uint32_t index, UpdateMode mode);

    // Adds `child` to `sequence` at time `at`; false (logged) when it cannot be a step.
    bool Insert(uint32_t sequence, uint32_t child, float at);

    // Kills every free-standing tween or sequence aimed at `target` (a sequence counts when one
    // of its steps is); returns how many.
    int KillTweensOf(const Object& target, bool complete = false);

    int LiveCount() const { return live_; }
    int RunningCount(UpdateMode mode) const;

private:
    static constexpr uint32_t kChunk = 256;
    // Lists at least this long are passed with notes (see Stirred).
    static constexpr size_t kNotedPass = 64;

    void Schedule(uint32_t index);
    void Reclaim();
    void Begin(uint32_t index);
    // Moves a free-standing record forward by dt; handles loops and completion.
    void Step(uint32_t index, float dt);
    // Shows `index` at loop `loop`, `t` seconds into it (the position a loop type gives).
    void Seek(uint32_t index, int loop, float t);
    // Shows `index` `local` seconds into all its loops (as a sequence step).
    void SeekLocal(uint32_t index, float local);
    void SequenceGoto(uint32_t index, float position);
    void Rewind(uint32_t index);
    void Finish(uint32_t index);
    void Release(uint32_t index);
    bool Aims(uint32_t index, const Object& target) const;
    // Called before a record's alive, playing, mode or parent changes. A pass notes, right after
    // stepping each record, whether it still runs, and drops the others from its list from those
    // notes; a change to another record of the list during the pass makes the notes stale, so the
    // pass checks every record again instead (as it always did before the notes).
    void Stirred(uint32_t index) {
        if (passBit_ && index != passStep_ && (At(index).lists & passBit_)) passStale_ = true;
    }

    std::vector<std::unique_ptr<TweenRecord[]>> chunks_;
    uint32_t used_ = 0;  // records handed out at least once
    std::vector<uint32_t> free_;
    std::vector<uint32_t> pending_;  // killed, freed at the next update (a callback may still run)
    std::array<std::vector<uint32_t>, kUpdateModeCount> running_;
    // The pass under way: its list's bit (0: none), the record it is stepping, whether its notes
    // went stale, and the notes (per list place: still runs after its step; the first
    // notesUsed_ belong to the passes under way, a nested pass's after its outer one's).
    uint8_t passBit_ = 0;
    uint32_t passStep_ = 0;
    bool passStale_ = false;
    std::vector<uint8_t> stillRuns_;
    size_t notesUsed_ = 0;
    int live_ = 0;
    uint64_t seedCounter_ = 0;
};

}  // namespace qm
