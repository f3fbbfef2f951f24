#include "app/SimReplay.h"

#include <cstdio>
#include <fstream>

#include "app/ContentHash.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "engine/camera/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"
#include "lobby/CharacterManager.h"

namespace {
void Install(qm::InputTap* tap) { qm::World::Current().GetSystem<qm::InputSystem>().SetTap(tap); }
}  // namespace

ReplayReadResult SimReplay::Load(const std::string& path, const std::string& hero) {
    ReplayReadResult result;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.error = "cannot read the replay '" + path + "'";
        return result;
    }
    // A whole battle played by a person records a few megabytes; anything far larger (or
    // endless, as a device is) is refused before it fills the memory.
    constexpr size_t kMaxBytes = size_t{64} << 20;
    std::vector<uint8_t> bytes;
    char chunk[1 << 16];
    while (bytes.size() <= kMaxBytes) {
        in.read(chunk, sizeof chunk);
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
        if (!in) break;
    }
    if (bytes.size() > kMaxBytes)
        result.error = "larger than any recording (over " + std::to_string(kMaxBytes >> 20) + " MB)";
    else
        result = ReadReplay(bytes);
    const Replay* r = result.replay ? &*result.replay : nullptr;
    if (r && r->gameVersion != Replay::kGameVersion)
        result.error = "recorded by another version of the game ('" + r->gameVersion + "'; this is '" + Replay::kGameVersion + "')";
    else if (r && r->contentHash != ContentHash())
        result.error = "recorded with other game content (the spec tables, templates or scenes have changed since)";
    else if (r && !hero.empty() && r->hero != hero)
        result.error = "a recording of " + r->hero + ", not of " + hero;
    if (!result.error.empty()) {
        result.replay.reset();
        result.error = "the replay '" + path + "' is unusable: " + result.error;
    }
    return result;
}

void SimReplay::TakeParty(Replay& replay) {
    replay.party.clear();
    for (const auto& [index, record] : CharacterManager::_hasCharacterDataDic) replay.party.push_back({index, record});
}

void SimReplay::PutParty(const Replay& replay) {
    CharacterManager::_hasCharacterDataDic.clear();
    for (const ReplayHero& h : replay.party) CharacterManager::_hasCharacterDataDic[h.index] = h.record;
}

std::optional<BattleReport> SimReplay::Record(SimOptions options, const std::string& path, const BattleSim::WaveLine& onWave,
                                              std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write the recording '" + path + "'";
        return std::nullopt;
    }
    Replay replay;
    replay.contentHash = ContentHash();
    // The autopilot's play is input like a player's, and replays as such; a sim without it
    // picks the cards itself, and replays its picks as made.
    replay.driver = options.autopilot ? "autopilot" : "sim";
    replay.hero = options.hero;
    replay.seed = options.seed;
    replay.frameStep = options.frameDelta;
    ReplayRecorder recorder(replay);
    options.beforeBattle = [&] {
        replay.screenWidth = static_cast<uint16_t>(qm::Screen::width());
        replay.screenHeight = static_cast<uint16_t>(qm::Screen::height());
        TakeParty(replay);
        Install(&recorder);
    };
    // A driver of the caller's (the autopilot, a test) runs first: what it feeds the input
    // applies, and is recorded, on the next frame.
    options.afterFrame = [&, driver = options.afterFrame](bool over) {
        const bool goOn = !driver || driver(over);
        recorder.AfterFrame(over);
        return goOn;
    };
    // The last frame's state is taken here, in the battle's world: once Run returns, the world
    // is gone and a cut-off run's final checkpoint would hold an empty battle.
    options.afterBattle = [&, after = options.afterBattle] {
        recorder.Finish();
        if (after) after();
    };
    auto report = BattleSim::Run(options, onWave, error);
    if (!report) {
        out.close();
        std::remove(path.c_str());
        return std::nullopt;
    }
    const std::vector<uint8_t> bytes = WriteReplay(replay);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        error = "cannot write the recording '" + path + "'";
        return std::nullopt;
    }
    return report;
}

bool SimReplay::Check(const Replay& replay, std::string& message) {
    SimOptions options;
    options.hero = replay.hero;
    options.seed = replay.seed;
    options.frameDelta = replay.frameStep;
    options.timeLimit = 1e12;  // the recording says when to stop
    // A person's recording holds the card picks as presses; the sim's own picks replay as made.
    options.pickCards = replay.driver == "sim";
    options.autopilot = false;  // the recorded input plays
    ReplayPlayer player(replay);
    options.beforeBattle = [&] {
        qm::Screen::SetSize(replay.screenWidth, replay.screenHeight);
        PutParty(replay);
        Install(&player);
    };
    options.afterFrame = [&](bool over) { return player.AfterFrame(over); };
    std::string error;
    if (!BattleSim::Run(options, {}, error)) {
        message = error;
        return false;
    }
    player.Stopped();
    char line[128];
    std::snprintf(line, sizeof line, "replay matches (%u frames, %.2f s, %zu checks)", player.frames(),
                  static_cast<double>(player.frames()) * replay.frameStep, replay.checkpoints.size());
    message = player.matched() ? line : "replay diverges " + player.divergence();
    return player.matched();
}

int SimReplay::Run(const std::string& path, const std::string& hero) {
    const ReplayReadResult loaded = Load(path, hero);
    if (!loaded.replay) {
        std::fprintf(stderr, "sim: %s\n", loaded.error.c_str());
        return 1;
    }
    std::string message;
    const bool matches = Check(*loaded.replay, message);
    std::fprintf(matches ? stdout : stderr, "%s\n", message.c_str());
    return matches ? 0 : 1;
}
