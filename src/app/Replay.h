#pragma once
// A recorded run: what makes a battle happen again exactly (the hero, the seed, the frame step,
// the party's battle records and the input stream, frame by frame) and the battle's state hash
// once a second of frames, to check a replay against.
//
// File (little-endian): "QMRP", format version (u16), game version, content hash (u64), driver
// ("sim" or "window"), hero name, seed (u64), frame step (f32), screen width and height (u16),
// the party's records, the number of frames run (u32), how it ended (u8: 1 the battle
// ended on the last frame, 0 cut off), the input frames, the checkpoints, and an
// FNV-1a checksum (u64) of everything before it. An input frame is the frame delta since the
// previous one (varint), a flags byte (1: the gamepad stick changed, two f32 follow), the event
// count (varint) and the events: a kind byte, then a pointer id (zigzag varint) and a canvas
// position (two f32), or a key name (length byte, at most 31 characters). Frames with no input
// and an unchanged stick are not written.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/BattleStateHash.h"
#include "data/CharacterSpec.h"
#include "engine/input/InputEvent.h"

struct ReplayFrame {
    uint32_t frame = 0;  // frames since the battle began, counting from 1
    std::vector<qm::InputEvent> events;
    bool padChanged = false;
    qm::Vec2 pad{0.f};  // the gamepad stick from this frame on, when padChanged
};

struct ReplayCheckpoint {
    uint32_t frame = 0;
    BattleStateHash state;
};

struct ReplayHero {
    int index = 0;  // HeroSpec Index
    CharacterSpec record;
};

struct Replay {
    static constexpr uint16_t kFormatVersion = 1;
    // Raised whenever the battle's logic changes so that old recordings no longer replay.
    static constexpr const char* kGameVersion = "quillmere battle 2";

    std::string gameVersion = kGameVersion;
    uint64_t contentHash = 0;
    std::string driver = "sim";  // who played: "sim" (the simulator's own choices), "autopilot" (its input) or "window" (a person)
    std::string hero;
    uint64_t seed = 0;
    float frameStep = 1.f / 60.f;
    uint16_t screenWidth = 540;
    uint16_t screenHeight = 960;
    std::vector<ReplayHero> party;
    uint32_t frames = 0;
    bool battleOver = false;  // the battle ended on the last frame; else the run was cut off there
    std::vector<ReplayFrame> input;
    std::vector<ReplayCheckpoint> checkpoints;

    // Frames between checkpoints: one second of frames.
    uint32_t CheckpointInterval() const;
};

// Exactly one of the two is set.
struct ReplayReadResult {
    std::optional<Replay> replay;
    std::string error;  // names the problem: "truncated ...", "format version ...", "checksum ..."
};

// Never crashes and never allocates beyond what the bytes can hold, whatever they are.
ReplayReadResult ReadReplay(std::span<const uint8_t> bytes);
std::vector<uint8_t> WriteReplay(const Replay& replay);
// The checksum a file ends with, of the bytes before it (the fuzz entry reseals changed files).
uint64_t ReplayChecksum(std::span<const uint8_t> bytes);
