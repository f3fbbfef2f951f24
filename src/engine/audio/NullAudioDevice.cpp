/*
 * Simulates playback as a list of voices whose positions move with time. Start takes the clip's
 * length from the catalogue and appends a voice; Advance moves each one on and drops those that
 * ended. Being in the list is what counts as playing.
 */
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace qm {

// A voice per playing source: the game's sound bank has a few dozen.
NullAudioDevice::NullAudioDevice() { voices_.reserve(64); }

void NullAudioDevice::Preload(std::string_view clip) {
    // The file is looked for first because Length would log a missing clip.
    if (ClipCatalog::Find(clip)) clips_.Length(clip);
}

VoiceId NullAudioDevice::Start(std::string_view clip, float volume, bool loop) {
    const auto length = clips_.Length(clip);
    if (!length) return 0;
    Voice v;
    v.id = next_++;
    v.clip = std::string(clip);
    v.length = *length;
    v.volume = std::clamp(volume, 0.f, 1.f);
    v.loop = loop;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

// The pointer goes into voices_, so do not hold it across Start, Stop or Advance.
const NullAudioDevice::Voice* NullAudioDevice::Find(VoiceId id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

NullAudioDevice::Voice* NullAudioDevice::FindMutable(VoiceId id) {
    return const_cast<Voice*>(static_cast<const NullAudioDevice*>(this)->Find(id));
}

void NullAudioDevice::Stop(VoiceId id) {
    std::erase_if(voices_, [&](const Voice& v) { return v.id == id; });
}

void NullAudioDevice::SetVolume(VoiceId id, float volume) {
    if (Voice* v = FindMutable(id)) v->volume = std::clamp(volume, 0.f, 1.f);
}

void NullAudioDevice::SetLoop(VoiceId id, bool loop) {
    if (Voice* v = FindMutable(id)) v->loop = loop;
}

float NullAudioDevice::Position(VoiceId id) const {
    const Voice* v = Find(id);
    return v ? v->position : 0.f;
}

void NullAudioDevice::Advance(float seconds) {
    for (Voice& v : voices_) {
        v.position += seconds;
        if (v.position < v.length) continue;
        // The remainder keeps the overshoot: at length 2, position 2.15 becomes 0.15. A
        // zero-length clip ends even when looping, as fmod by zero gives NaN.
        if (v.loop && v.length > 0.f) v.position = std::fmod(v.position, v.length);
        else v.id = 0;  // finished
    }
    std::erase_if(voices_, [](const Voice& v) { return v.id == 0; });
}

}  // namespace qm
