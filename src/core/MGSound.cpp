/*
 * Plays and stops audio sources looked up by the name of their scene object, and mutes them by
 * volume. On creation the kept instance makes sure it has sources, applies the static switches and
 * starts the lobby music. The play and stop calls then work on the two lists, while the toggles
 * flip a switch and set the volume of a whole list.
 */
#include "core/MGSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

QM_REGISTER_COMPONENT(MGSound);

namespace {

using SourceList = std::vector<qm::Handle<qm::AudioSource>>;

// The path of `object` below `root`, as GameObject::Find reads it ("Effect/dash").
std::string PathBelow(const qm::GameObject& object, const qm::GameObject& root) {
    // Built from the object upwards, each parent put in front; the root's own name is left out.
    std::string path = object.name;
    for (const qm::GameObject* o = object.parent(); o && o != &root; o = o->parent()) path = o->name + "/" + path;
    return path;
}

// The sources of `to`'s tree at the places `from` lists in its own tree, in the same order.
void MatchSources(const SourceList& from, const qm::GameObject& fromRoot, SourceList& to, const qm::GameObject& toRoot) {
    for (const qm::Handle<qm::AudioSource>& h : from) {
        const qm::AudioSource* source = h.Get();
        // Dead sources and places without a counterpart are skipped, so the new list may be
        // shorter; the order of the rest still decides which of two equal names Find returns.
        if (!source) continue;
        qm::GameObject* copy = toRoot.Find(PathBelow(source->gameObject(), fromRoot));
        if (qm::AudioSource* match = copy ? copy->GetComponent<qm::AudioSource>() : nullptr) to.emplace_back(match);
    }
}

}  // namespace

void MGSound::visit(qm::FieldVisitor& v) {
    v.List("Bgm_Audio", Bgm_Audio);
    v.List("Effect_Audio", Effect_Audio);
}

void MGSound::OnCreate() {
    // Must come first: it may destroy this object. The check after it only compares the static
    // handle with this and reads no member.
    DontMonoSingleton<MGSound>::OnCreate();
    if (!IsKeptInstance()) return;  // a later copy: its object is gone already
    if (Bgm_Audio.empty() && Effect_Audio.empty()) TakeTemplateSources();
    // Only a manager that takes over mid-run finds a switch off: it keeps the player's choice
    // rather than the content's volumes.
    if (!_isBGMOn) SetVolumes(Bgm_Audio, 0.f);
    if (!_isEffectOn) SetVolumes(Effect_Audio, 0.f);
    // Started after the volumes are set, so muted music begins silently and can be heard as soon
    // as it is switched on.
    PlayBGMSound("Lobby", true);
}

void MGSound::TakeTemplateSources() {
    const qm::GameObject* sounds = qm::ContentLoader::Template(kTemplate);
    const MGSound* original = sounds ? sounds->GetComponent<MGSound>() : nullptr;
    if (!original) return;
    qm::World& world = qm::World::Current();
    // The children must exist before the matching, which looks up their paths under this object.
    // The template's own lists point at the template's sources, not at these copies.
    for (const auto& child : sounds->children()) world.Instantiate(*child, &gameObject());
    MatchSources(original->Bgm_Audio, *sounds, Bgm_Audio, gameObject());
    MatchSources(original->Effect_Audio, *sounds, Effect_Audio, gameObject());
}

qm::AudioSource* MGSound::Find(const SourceList& list, const std::string& name) {
    for (const qm::Handle<qm::AudioSource>& h : list)
        if (qm::AudioSource* source = h.Get(); source && source->gameObject().name == name) return source;
    return nullptr;
}

void MGSound::SetVolumes(const SourceList& list, float volume) {
    for (const qm::Handle<qm::AudioSource>& h : list)
        if (qm::AudioSource* source = h.Get()) source->SetVolume(volume);
}

// Other tracks are not stopped: a caller changing the music has to stop the old one itself.
void MGSound::PlayBGMSound(const std::string& name, bool loop) {
    qm::AudioSource* source = Find(Bgm_Audio, name);
    if (!source || source->isPlaying()) return;
    source->Play();
    source->SetLoop(loop);
}

void MGSound::StopBGMSound(const std::string& name) {
    if (qm::AudioSource* source = Find(Bgm_Audio, name)) source->Stop();
}

void MGSound::PlayEffectSound(const std::string& name, bool loop) {
    qm::AudioSource* source = Find(Effect_Audio, name);
    if (!source) return;
    if (loop && source->isPlaying()) return;
    source->Play();
    source->SetLoop(loop);
}

void MGSound::StopEffectSound(const std::string& name) {
    if (qm::AudioSource* source = Find(Effect_Audio, name)) source->Stop();
}

bool MGSound::OnClickBGM() {
    _isBGMOn = !_isBGMOn;
    // The content's own volumes do not come back: after one switch off and on, every music source
    // is at 0.5.
    SetVolumes(Bgm_Audio, _isBGMOn ? kBgmOnVolume : 0.f);
    return _isBGMOn;
}

bool MGSound::OnClickEffect() {
    _isEffectOn = !_isEffectOn;
    SetVolumes(Effect_Audio, _isEffectOn ? kEffectOnVolume : 0.f);
    return _isEffectOn;
}
