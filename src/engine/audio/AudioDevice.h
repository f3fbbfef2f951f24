#pragma once
// Where sounds play. A voice is one play of a clip; its id reads as stopped once it ended, was
// stopped or its channel went to another voice. Volumes are 0..1. Turning loop off lets the
// current pass finish; turning it on keeps the voice going round.
#include <cstdint>
#include <string_view>

namespace qm {

using VoiceId = uint32_t;  // 0: no voice

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual const char* Name() const = 0;

    // Reads a clip ahead of its first play, so that play does not reach for the disk mid-game.
    // A clip that is not there is left for its play to report.
    virtual void Preload(std::string_view /*clip*/) {}
    // Starts a clip from its beginning; 0 (logged) when it cannot play.
    virtual VoiceId Start(std::string_view clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual float Position(VoiceId voice) const = 0;  // seconds into the clip (0 when stopped)

    // Once per frame with the unscaled frame time (sound ignores the time scale).
    virtual void Advance(float /*unscaledSeconds*/) {}
};

}  // namespace qm
