#pragma once
// Plays one clip by name on the world's audio device. Play starts from the beginning, cutting
// off a play in progress; the loop flag and volume apply at once, also while playing (volume 0
// mutes without stopping). Deactivating the object stops it.
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/scene/Component.h"

namespace qm {

class AudioSource : public Component {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);

    std::string clip;
    bool playOnAwake = false;  // plays on each activation

    void Play();
    void Stop();
    bool isPlaying() const;
    float time() const;  // seconds into the clip

    float volume() const { return volume_; }
    void SetVolume(float volume);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);

    // The clip is read when the source first comes into play (with its scene), not at its
    // first play.
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void visit(FieldVisitor& v) override;

private:
    static AudioDevice& Device();
    float volume_ = 1.f;
    bool loop_ = false;
    VoiceId voice_ = 0;
};

}  // namespace qm
