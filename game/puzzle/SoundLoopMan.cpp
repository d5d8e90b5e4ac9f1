/*
 * Plays looping background music and one-shot sounds through a single AudioSource on an object
 * that survives scene loads. Get creates that object on first use, and Awake registers the
 * instance and finds the source. isBgMusic gates Play, while PlayOneShot ignores it.
 */
#include "game/puzzle/SoundLoopMan.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"

ENGINE_REGISTER_COMPONENT(SoundLoopMan);

engine::Ref<SoundLoopMan> SoundLoopMan::instance;

SoundLoopMan* SoundLoopMan::Get() {
    if (instance) return instance.get();
    engine::GameObject* go = engine::GameObject::Create("SoundLoopMan");
    go->AddComponent<engine::AudioSource>();
    go->AddComponent<SoundLoopMan>();
    // Relies on Awake having run during AddComponent, since that is what sets instance.
    return instance.get();
}

void SoundLoopMan::Awake() {
    // A second copy stops here, leaving the first one registered and its source in use.
    if (instance) return;
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    transform()->setLocalPosition({0, 0, -10});
    source_ = gameObject()->GetComponent<engine::AudioSource>();
    if (!source_) source_ = gameObject()->AddComponent<engine::AudioSource>();
}

void SoundLoopMan::Play(const std::string& name, float volume, float time) {
    if (!isBgMusic || !source_) return;
    source_->clip = engine::AudioClip::Load("Sounds/" + name);
    source_->loop = true;
    source_->volume = volume;
    source_->set_time(time);
    source_->Play();
}

void SoundLoopMan::SetState(bool isOn) {
    isBgMusic = isOn;
    if (!source_) return;
    // Off only pauses, but switching on again reloads the background clip and starts it from 0.
    if (!isOn) {
        source_->Pause();
        return;
    }
    source_->clip = engine::AudioClip::Load("Sounds/背景");
    source_->loop = true;
    source_->volume = 1;
    source_->set_time(0);
    source_->Play();
}

void SoundLoopMan::PlayOneShot(const std::string& name, float volumeScale) {
    if (source_) source_->PlayOneShot(engine::AudioClip::Load("Sounds/" + name), volumeScale);
}

void SoundLoopMan::Stop() {
    if (source_) source_->Stop();
}
