/*
 * Plays one battle in the window and writes it out as a replay. It first settles what the replay
 * must start from (content hash, seed, hero, party, screen size), then loads the scene with the
 * recorder already tapping the input, steps the frames, and serialises the replay in one go once
 * the loop ends. An unknown hero returns 2; a file or scene failure returns 1.
 */
#include "app/RecordedGame.h"

#include <cstdio>
#include <fstream>

#include "app/ContentHash.h"
#include "app/GameOverWatch.h"
#include "app/ReplayRecorder.h"
#include "app/SimReplay.h"
#include "data/DBManager.h"
#include "data/SpecManager.h"
#include "engine/camera/Screen.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"
#include "frontend/FrontEnd.h"
#include "frontend/GameLoop.h"
#include "lobby/CharacterManager.h"

int RunRecordedGame(qm::FrontEnd& frontEnd, qm::World& world, const RecordingOptions& options) {
    // Opened before the battle, so a path that cannot be written is reported at once and not after
    // the play.
    std::ofstream out(options.path, std::ios::binary | std::ios::trunc);
    if (!out) {
        std::fprintf(stderr, "quillmere: cannot write the recording '%s'\n", options.path.c_str());
        return 1;
    }
    Replay replay;
    replay.contentHash = ContentHash();
    replay.driver = "window";
    replay.hero = options.hero;
    replay.seed = options.seed;
    // The same steps, in the same order, as the simulator's start of a battle: the replay must
    // draw the same random numbers from the first frame on.
    qm::Random::Seed(options.seed);
    SpecManager::Instance();
    DBManager::Instance();
    // 0 stands for not found, so a playable hero's Index must not be 0; if a name occurs twice,
    // the last row wins.
    int heroIndex = 0;
    for (const HeroSpec& row : SpecManager::_heroData)
        if (row.Name == options.hero) heroIndex = row.Index;
    if (heroIndex == 0) {
        // Opening left an empty file behind; nothing was recorded, so it is removed.
        out.close();
        std::remove(options.path.c_str());
        std::fprintf(stderr, "quillmere: unknown hero '%s' (see HeroSpec Name)\n", options.hero.c_str());
        return 2;
    }
    CharacterManager::BuildCharacterRecords();
    CharacterManager::currentCharacter = heroIndex;
    frontEnd.SyncScreen();
    // Left to us: a resize during the battle moves the UI, which a replay cannot know; the
    // recording keeps the size the battle started with.
    replay.screenWidth = static_cast<uint16_t>(qm::Screen::width());
    replay.screenHeight = static_cast<uint16_t>(qm::Screen::height());
    SimReplay::TakeParty(replay);
    ReplayRecorder recorder(replay);
    world.GetSystem<qm::InputSystem>().SetTap(&recorder);
    if (!qm::SceneManager::LoadScene("SampleScene 1")) {
        std::fprintf(stderr, "quillmere: the scene 'SampleScene 1' did not load (see the log above)\n");
        return 1;
    }
    GameOverWatch& watch = world.CreateObject("GameOverWatch").AddComponent<GameOverWatch>();
    // Watch runs again after each frame because a handler the HUD has set since would bypass it.
    // `over` is then read at once, so the recorder learns of the end in the frame it happened.
    qm::GameLoop::RunFixed(frontEnd, world, replay.frameStep, [&] {
        watch.Watch();
        recorder.AfterFrame(watch.over);
    }, options.maxFrames);
    recorder.Finish();
    world.GetSystem<qm::InputSystem>().SetTap(nullptr);
    const std::vector<uint8_t> bytes = WriteReplay(replay);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes can fail as late as on their way to the disk, so the result is tested after a
    // flush.
    if (!out.flush()) {
        std::fprintf(stderr, "quillmere: cannot write the recording '%s'\n", options.path.c_str());
        return 1;
    }
    std::fprintf(stderr, "quillmere: recorded %u frames of %s, seed %llu, to %s\n", replay.frames, replay.hero.c_str(),
                 static_cast<unsigned long long>(replay.seed), options.path.c_str());
    return 0;
}
