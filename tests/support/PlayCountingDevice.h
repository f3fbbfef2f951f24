#pragma once
// The null audio device, counting how often each clip was started, for tests that check which
// sounds the game plays. Install() puts a fresh one in the current world.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/scene/World.h"

namespace qm::test {

class PlayCountingDevice : public NullAudioDevice {
public:
    static PlayCountingDevice& Install() {
        auto device = std::make_unique<PlayCountingDevice>();
        PlayCountingDevice& installed = *device;
        World::Current().GetSystem<AudioSystem>().SetDevice(std::move(device));
        return installed;
    }

    VoiceId Start(std::string_view clip, float volume, bool loop) override {
        ++starts_[std::string(clip)];
        return NullAudioDevice::Start(clip, volume, loop);
    }

    int Starts(std::string_view clip) const {
        const auto it = starts_.find(clip);
        return it == starts_.end() ? 0 : it->second;
    }
    int TotalStarts() const {
        int n = 0;
        for (const auto& [clip, count] : starts_) n += count;
        return n;
    }
    // The voices now playing this clip.
    int Playing(std::string_view clip) const {
        int n = 0;
        for (const Voice& v : Voices()) n += v.clip == clip ? 1 : 0;
        return n;
    }
    const Voice* VoiceOf(std::string_view clip) const {
        for (const Voice& v : Voices())
            if (v.clip == clip) return &v;
        return nullptr;
    }

private:
    std::map<std::string, int, std::less<>> starts_;
};

}  // namespace qm::test
