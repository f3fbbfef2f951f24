/*
 * Plays named clips as voices on SDL_mixer channels. Start loads the clip through a cache, takes a
 * free channel and records the voice id, start time and pass length there. Later calls find the
 * channel again by voice id through ChannelOf, and the recorded times give the playing position
 * and the moment a voice should end. Chunks belong to the cache and live until the destructor.
 * When no device could be opened, Start returns 0 and the other voice calls do nothing.
 */
#include "frontend/audio/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>

#include "engine/audio/ClipCatalog.h"
#include "engine/core/Log.h"

namespace qm {
namespace {
constexpr int kChannels = 32;
constexpr int kRate = 44100;

// ALSA's own error handler prints straight to stderr: eight lines when there is no sound card,
// before SDL even reports the failure. The game says so once, in its own words, instead.
// libasound is found at run time, as SDL finds it, so a system without it loses nothing.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// Looks the setter up by name, so the program needs no link to libasound; a null library or a
// missing symbol leaves things as they are.
void SetAlsaErrorHandler(void* alsa, AlsaErrorHandler handler) {
    if (!alsa) return;
    if (auto set = reinterpret_cast<AlsaSetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(handler);
}

// Leaves the audio subsystem stopped when the mixer fails, so Open can call it a second time with
// another driver hint.
bool OpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

// Length of one pass in milliseconds, from the format the mixer really opened, to which chunks are
// converted on loading. With 16-bit stereo at 44100 Hz a frame is 4 bytes, so 176400 bytes are
// 44100 frames, or 1000 ms. The result is at least 1 because callers use it as a divisor.
uint32_t ChunkMs(const Mix_Chunk& chunk) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    const uint32_t frameBytes = static_cast<uint32_t>(channels) * (SDL_AUDIO_BITSIZE(format) / 8);
    if (rate <= 0 || frameBytes == 0) return 1;
    return std::max<uint32_t>(1, static_cast<uint32_t>(1000ull * (chunk.alen / frameBytes) / static_cast<uint32_t>(rate)));
}
}  // namespace

MixerAudioDevice::MixerAudioDevice() {
    // The same library SDL opens later (one copy per process), so the handler holds for it too.
    alsa_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    SetAlsaErrorHandler(alsa_, &QuietAlsa);
    open_ = Open();
}

MixerAudioDevice::~MixerAudioDevice() {
    if (open_) {
        // Channels stop before their chunks are freed, and the chunks go before the mixer closes.
        Mix_HaltChannel(-1);
        for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (alsa_) {
        // The default handler returns before our hold on the library is dropped, so ALSA keeps no
        // pointer to QuietAlsa.
        SetAlsaErrorHandler(alsa_, nullptr);  // ALSA's default again
        dlclose(alsa_);
    }
}

bool MixerAudioDevice::Open() {
    if (!OpenMixer()) {
        Log::Warning(std::string("Audio: no sound device (") + Mix_GetError() + "); using SDL's dummy driver");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (!OpenMixer()) {
            Log::Error(std::string("Audio: cannot open even the dummy driver: ") + Mix_GetError());
            return false;
        }
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    driver_ = std::string("SDL2_mixer/") + (driver ? driver : "?");
    Mix_AllocateChannels(kChannels);
    channels_.assign(kChannels, Channel{});
    return true;
}

// Returns the cached chunk or loads it. Failures are not cached, so a missing clip is looked up,
// and warned about, at each call.
Mix_Chunk* MixerAudioDevice::Load(std::string_view clip) {
    if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second;
    const auto file = ClipCatalog::Find(clip);
    if (!file) {
        Log::Warning("Audio clip '" + std::string(clip) + "' not found (audio/" + std::string(clip) + ".wav)");
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file->string().c_str());
    if (!chunk) {
        Log::Warning("Audio clip '" + std::string(clip) + "' cannot be read: " + Mix_GetError());
        return nullptr;
    }
    chunks_.emplace(std::string(clip), chunk);
    return chunk;
}

void MixerAudioDevice::Preload(std::string_view clip) {
    // The catalog check comes first so that preloading a missing clip stays silent; Load would log
    // a warning.
    if (open_ && ClipCatalog::Find(clip)) Load(clip);
}

VoiceId MixerAudioDevice::Start(std::string_view clip, float volume, bool loop) {
    if (!open_) return 0;
    Mix_Chunk* chunk = Load(clip);
    if (!chunk) return 0;
    // The first -1 asks for any free channel, the second repeats the chunk without end; a voice
    // that should not loop is ended by its expiry time instead.
    const int ch = Mix_PlayChannel(-1, chunk, -1);
    if (ch < 0 || ch >= static_cast<int>(channels_.size())) {
        Log::Warning("Audio: no free channel for '" + std::string(clip) + "'");
        return 0;
    }
    Channel& c = channels_[static_cast<size_t>(ch)];
    c.voice = next_++;
    c.startTicks = SDL_GetTicks();
    c.lengthMs = ChunkMs(*chunk);
    // A channel keeps its volume from the voice before, so it is set at every start. The 0 to 1
    // range maps onto 0 to MIX_MAX_VOLUME.
    Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
    if (!loop) Mix_ExpireChannel(ch, static_cast<int>(c.lengthMs));
    return c.voice;
}

// An expired voice leaves its id in the channel entry, so a match counts only while the mixer
// still plays that channel. Id 0 marks an empty entry and is turned away first.
int MixerAudioDevice::ChannelOf(VoiceId voice) const {
    if (!voice) return -1;
    for (size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].voice == voice) return Mix_Playing(static_cast<int>(i)) ? static_cast<int>(i) : -1;
    return -1;
}

// Unsigned subtraction stays right when the tick counter wraps round between the two readings.
uint32_t MixerAudioDevice::ElapsedMs(const Channel& c) const { return SDL_GetTicks() - c.startTicks; }

void MixerAudioDevice::Stop(VoiceId voice) {
    const int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    channels_[static_cast<size_t>(ch)].voice = 0;
}

void MixerAudioDevice::SetVolume(VoiceId voice, float volume) {
    const int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

void MixerAudioDevice::SetLoop(VoiceId voice, bool loop) {
    const int ch = ChannelOf(voice);
    if (ch < 0) return;
    const Channel& c = channels_[static_cast<size_t>(ch)];
    if (loop) {
        Mix_ExpireChannel(ch, -1);
    } else {
        // Time left in the current pass: with a 1000 ms clip after 2300 ms, 2300 % 1000 is 300,
        // leaving 700. The result is never 0, which the mixer would take as no expiry.
        const uint32_t left = c.lengthMs - ElapsedMs(c) % c.lengthMs;
        Mix_ExpireChannel(ch, static_cast<int>(left));
    }
}

bool MixerAudioDevice::IsPlaying(VoiceId voice) const { return ChannelOf(voice) >= 0; }

float MixerAudioDevice::Position(VoiceId voice) const {
    const int ch = ChannelOf(voice);
    if (ch < 0) return 0.f;
    const Channel& c = channels_[static_cast<size_t>(ch)];
    return static_cast<float>(ElapsedMs(c) % c.lengthMs) / 1000.f;
}

}  // namespace qm
