/*
 * Plays named effects through one audio source and triggers vibration, each behind its own switch.
 * The static calls go through Get(), which builds the player on first need; its Awake registers it
 * and picks up the source and the switches. Static initialisation of this unit also gives
 * UIWindowBase its click sound.
 */
#include "game/puzzle/sound/SoundMan.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Handheld.h"
#include "game/frame/UIWindowBase.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/sound/detail/SoundPlayer.h"

ENGINE_REGISTER_COMPONENT(SoundMan);

namespace {
// The windows' close buttons sound like every other button of the game.
const bool clickSoundSet = (UIWindowBase::clickSound = [] { SoundMan::PlayEffect("按钮"); }, true);
}  // namespace

engine::Ref<SoundMan> SoundMan::instance;

SoundMan* SoundMan::Get() { return puzzle_detail::FindOrCreateSoundPlayer<SoundMan>("SoundMan"); }

void SoundMan::PlayEffect(const std::string& name) {
    if (SoundMan* s = Get()) s->Play(name, 1, 0);
}

void SoundMan::PlayEffectOnce(const std::string& name) {
    if (SoundMan* s = Get()) s->PlayOneShot(name, 1);
}

void SoundMan::Awake() {
    engine::AudioSource* source = puzzle_detail::RegisterSoundPlayer(this);
    if (!source) return;
    source_ = source;
    // A copy taken once, at registration: later changes to these GameManager fields do not arrive
    // through here. Without a GameManager the switches keep their defaults, all on.
    if (GameManager::IsInstantiated()) {
        GameManager* g = GameManager::Instance();
        bgMusic = g->bgMusic;
        shake = g->shake;
        keypadTone = g->keypadTone;
    }
}

void SoundMan::Play(const std::string& name, float volume, float time) {
    if (!keypadTone || !source_) return;
    // There is one source, so a new clip takes the place of the last; the position is set before
    // Play so that the sound starts there.
    source_->clip = engine::AudioClip::Load("Sounds/" + name);
    source_->volume = volume;
    source_->set_time(time);
    source_->Play();
}

void SoundMan::PlayOneShot(const std::string& name, float volumeScale) {
    if (!keypadTone || !source_) return;
    // Only the exact name is exempt from scaling: "coin" at 0.2 plays at 1, "coin1" at 0.5 plays
    // at 0.5.
    source_->PlayOneShot(engine::AudioClip::Load("Sounds/" + name), name == "coin" ? 1.0f : volumeScale);
}

void SoundMan::ShakePlay() {
    if (shake) engine::Handheld::Vibrate();
}

void SoundMan::Stop() {
    if (source_) source_->Stop();
}
