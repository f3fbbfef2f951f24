/*
 * Holds the audio device and passes it frame time while a world exists; setting null installs a
 * NullAudioDevice, so device() still has an object to return.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/scene/World.h"

namespace qm {

AudioSystem::AudioSystem() : System(kOrder), device_(std::make_unique<NullAudioDevice>()) {}
AudioSystem::~AudioSystem() = default;

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

void AudioSystem::FrameBegin() {
    if (World* w = World::CurrentOrNull()) device_->Advance(w->time().unscaledDeltaTime);
}

}  // namespace qm
