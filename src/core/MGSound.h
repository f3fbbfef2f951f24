#pragma once
// Every sound of the game, by name: music (Bgm_Audio) and effects (Effect_Audio) are audio
// sources under this object, found by the names of their scene objects (the first in list order
// wins; an unknown name is ignored without a message). Persistent: the first instance lives for
// the run, so the music carries across scene loads until it is stopped.
//
// The mute switches are statics: held for the whole run, lost when the game ends (every start
// begins with both on). Muting works through the volume only; muted tracks keep playing.
//
// Content: the template "MGSound" holds the sources, and a scene places an instance of it. An
// MGSound without sources of its own (the hidden one the accessor creates in a scene that has
// none) takes copies of the template's, so sound plays in any scene.
#include <string>
#include <vector>

#include "core/DontMonoSingleton.h"

namespace qm {
class AudioSource;
}

class MGSound : public DontMonoSingleton<MGSound> {
public:
    static constexpr const char* kTemplate = "MGSound";
    static constexpr float kBgmOnVolume = 0.5f;
    static constexpr float kEffectOnVolume = 1.f;

    std::vector<qm::Handle<qm::AudioSource>> Bgm_Audio;
    std::vector<qm::Handle<qm::AudioSource>> Effect_Audio;
    static inline bool _isBGMOn = true;
    static inline bool _isEffectOn = true;

    void visit(qm::FieldVisitor& v) override;
    // The persistent singleton's steps, then the lobby music.
    void OnCreate() override;

    // Already playing: nothing changes, not even the loop flag.
    void PlayBGMSound(const std::string& name, bool loop);
    void StopBGMSound(const std::string& name);
    // Not looping: starts again from the beginning, cutting off a play in progress. Looping:
    // nothing if it already plays.
    void PlayEffectSound(const std::string& name, bool loop = false);
    void StopEffectSound(const std::string& name);
    // Toggle the music / the effects; true when now on.
    bool OnClickBGM();
    bool OnClickEffect();

private:
    static qm::AudioSource* Find(const std::vector<qm::Handle<qm::AudioSource>>& list, const std::string& name);
    static void SetVolumes(const std::vector<qm::Handle<qm::AudioSource>>& list, float volume);
    void TakeTemplateSources();
};
