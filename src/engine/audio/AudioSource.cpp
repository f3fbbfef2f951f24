/*
 * Controls one voice on the audio device of the current world's AudioSystem. Play keeps the id
 * that the device returns, and later calls hand it back; 0 means there is nothing to control.
 * Volume and loop are also kept here, so they carry over to the next Play.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace qm {

QM_REGISTER_COMPONENT(AudioSource);

// The voice id is left out, so a copy starts silent and cannot stop or change the original's
// sound.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o), clip(o.clip), playOnAwake(o.playOnAwake), volume_(o.volume_), loop_(o.loop_) {}

AudioDevice& AudioSource::Device() { return World::Current().GetSystem<AudioSystem>().device(); }

void AudioSource::Play() {
    if (clip.empty()) {
        Log::Warning("AudioSource on '" + gameObject().name + "' has no clip");
        return;
    }
    AudioDevice& device = Device();
    if (voice_) device.Stop(voice_);
    voice_ = device.Start(clip, volume_, loop_);
}

void AudioSource::Stop() {
    if (voice_) Device().Stop(voice_);
    voice_ = 0;
}

// The id outlives a clip that ends by itself, so the device has to be asked as well.
bool AudioSource::isPlaying() const { return voice_ && Device().IsPlaying(voice_); }

float AudioSource::time() const { return voice_ ? Device().Position(voice_) : 0.f; }

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    if (voice_) Device().SetVolume(voice_, volume_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (voice_) Device().SetLoop(voice_, loop_);
}

void AudioSource::OnCreate() {
    if (!clip.empty()) Device().Preload(clip);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::visit(FieldVisitor& v) {
    v.Field("clip", clip);
    v.Field("volume", volume_);
    v.Field("loop", loop_);
    v.Field("playOnAwake", playOnAwake);
}

}  // namespace qm
