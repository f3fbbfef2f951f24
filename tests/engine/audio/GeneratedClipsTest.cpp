/*
 * Checks the sound files in the generated folder by reading them straight from disk and measuring
 * their samples, without playing anything. The two name tables drive the tests, and Load turns
 * each name into header data plus samples. A clip that cannot be read comes back with no samples,
 * so a test has to assert on the clip before it touches the first or last sample.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/WavFile.h"
#include "engine/core/Files.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// Every sound the game plays by name (music first), as the build must generate it.
const char* const kMusic[] = {"Lobby", "InGame"};
const char* const kEffects[] = {"Click",   "select",    "pause",    "result", "dash",      "dead",
                                "monDead", "key",       "jewel",    "Archer", "treant",    "soul",
                                "soulSkill", "dark",    "darkSkill", "ice",   "iceSkill",  "BombSkill",
                                "barskill", "bomb",     "meteo",    "meteoend"};

struct Clip {
    WavFile::Info info;
    std::vector<int16_t> samples;
};

Clip Load(const std::string& name) {
    Clip clip;
    const fs::path file = Files::GeneratedFolder() / "audio" / (name + ".wav");
    auto info = WavFile::ReadInfo(file);
    if (!info) return clip;
    clip.info = *info;
    std::ifstream in(file, std::ios::binary);
    // Seeking back from the end skips the header whatever its length.
    in.seekg(-static_cast<std::streamoff>(info->dataBytes), std::ios::end);  // data is the last chunk
    // Two bytes make one sample, so this holds for 16-bit clips only.
    clip.samples.resize(info->dataBytes / 2);
    in.read(reinterpret_cast<char*>(clip.samples.data()), info->dataBytes);
    return clip;
}

int Peak(const std::vector<int16_t>& s) {
    int peak = 0;
    // Widening to int keeps the lowest sample, -32768, from overflowing when its sign is dropped.
    for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

TEST(GeneratedClipsTest, EveryNamedSoundExistsAndIsAudible) {
    std::map<std::vector<int16_t>, std::string> seen;
    // A failed ASSERT leaves only this lambda, so the remaining names are still checked.
    auto check = [&](const std::string& name) {
        const Clip clip = Load(name);
        ASSERT_EQ(clip.info.channels, 1) << name;
        EXPECT_EQ(clip.info.bitsPerSample, 16) << name;
        EXPECT_GT(clip.info.Duration(), 0.04f) << name;
        EXPECT_GT(Peak(clip.samples), 8000) << name << " is nearly silent";
        // When the same samples are already in the map, emplace keeps the old entry, and
        // it->second is the name that came first.
        const auto [it, fresh] = seen.emplace(clip.samples, name);
        EXPECT_TRUE(fresh) << name << " sounds exactly like " << it->second;
    };
    for (const char* name : kMusic) check(name);
    for (const char* name : kEffects) check(name);
}

TEST(GeneratedClipsTest, EffectsAreShortAndEndInSilence) {
    for (const char* name : kEffects) {
        const Clip clip = Load(name);
        ASSERT_FALSE(clip.samples.empty()) << name;
        EXPECT_LE(clip.info.Duration(), 2.f) << name;
        EXPECT_LT(std::abs(clip.samples.back()), 200) << name << " ends with a click";
    }
}

TEST(GeneratedClipsTest, MusicLoopsJoinWithoutASeam) {
    for (const char* name : kMusic) {
        const Clip clip = Load(name);
        ASSERT_GT(clip.samples.size(), 2u) << name;
        EXPECT_GE(clip.info.Duration(), 4.f) << name;
        EXPECT_LE(clip.info.Duration(), 15.f) << name;
        // The jump from the last sample back to the first is no larger than the clip's ordinary
        // steps between neighbours.
        std::vector<int> steps;
        for (size_t i = 1; i < clip.samples.size(); ++i)
            steps.push_back(std::abs(clip.samples[i] - clip.samples[i - 1]));
        // Taking the 99th percentile keeps a few sharp attacks from raising the limit. With 1000
        // steps it is the one at index 990 in sorted order.
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        const int typical = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(clip.samples.front() - clip.samples.back()), typical) << name;
    }
}

}  // namespace
}  // namespace qm
