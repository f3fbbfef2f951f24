#pragma once
// The audio device of the window build, on SDL2_mixer. Every voice is a mixer channel playing
// its chunk round and round; a voice that does not loop is set to expire at the end of its
// current pass, so the loop flag can change while it plays (the mixer fixes a chunk's loop count
// when it starts). Without a sound card it falls back to SDL's dummy driver with one warning line
// of its own; ALSA's error lines are silenced while the device lives.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace qm {

class MixerAudioDevice : public AudioDevice {
public:
    MixerAudioDevice();
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    bool IsOpen() const { return open_; }
    const char* Name() const override { return driver_.c_str(); }

    void Preload(std::string_view clip) override;
    VoiceId Start(std::string_view clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetLoop(VoiceId voice, bool loop) override;
    bool IsPlaying(VoiceId voice) const override;
    float Position(VoiceId voice) const override;

private:
    struct Channel {
        VoiceId voice = 0;
        uint32_t startTicks = 0;
        uint32_t lengthMs = 1;
    };
    bool Open();
    Mix_Chunk* Load(std::string_view clip);
    int ChannelOf(VoiceId voice) const;
    uint32_t ElapsedMs(const Channel& c) const;

    bool open_ = false;
    void* alsa_ = nullptr;  // libasound, while its error handler is ours (null without ALSA)
    std::string driver_ = "none";
    std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
    std::vector<Channel> channels_;
    VoiceId next_ = 1;
};

}  // namespace qm
