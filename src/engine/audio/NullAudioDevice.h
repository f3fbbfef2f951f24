#pragma once
// A device without sound that keeps the bookkeeping of a real one: which clip each voice plays,
// its volume and loop flag, and its position, advanced with unscaled frame time; a voice that
// does not loop stops at the clip's end. Clip lengths come from the clip files.
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipCatalog.h"

namespace qm {

class NullAudioDevice : public AudioDevice {
public:
    struct Voice {
        VoiceId id = 0;
        std::string clip;
        float length = 0.f;
        float volume = 1.f;
        bool loop = false;
        float position = 0.f;
    };

    NullAudioDevice();
    const char* Name() const override { return "null"; }
    void Preload(std::string_view clip) override;
    VoiceId Start(std::string_view clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetLoop(VoiceId voice, bool loop) override;
    bool IsPlaying(VoiceId voice) const override { return Find(voice) != nullptr; }
    float Position(VoiceId voice) const override;
    void Advance(float seconds) override;

    // The playing voices, for tests and the debug overlay.
    const std::vector<Voice>& Voices() const { return voices_; }
    const Voice* Find(VoiceId voice) const;

private:
    Voice* FindMutable(VoiceId voice);

    ClipCatalog clips_;
    std::vector<Voice> voices_;
    VoiceId next_ = 1;
};

}  // namespace qm
