// What the two sound players share: found through their static instance or
// made as a scene object of their name with an audio source; the first one
// registers, survives scene loads and sits at (0, 0, -10).
#pragma once
#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"

namespace puzzle_detail {

template <class T>
T* FindOrCreateSoundPlayer(const char* objectName) {
    if (T::instance) return T::instance.get();
    engine::GameObject* go = engine::GameObject::Create(objectName);
    go->AddComponent<engine::AudioSource>();
    go->AddComponent<T>();
    return T::instance.get();
}

// The player's audio source when `self` becomes the instance; null for a
// later duplicate, which does not register.
template <class T>
engine::AudioSource* RegisterSoundPlayer(T* self) {
    if (T::instance) return nullptr;
    T::instance = self;
    engine::DontDestroyOnLoad(self->gameObject());
    self->transform()->setLocalPosition({0, 0, -10});
    auto* source = self->gameObject()->template GetComponent<engine::AudioSource>();
    return source ? source : self->gameObject()->template AddComponent<engine::AudioSource>();
}

}  // namespace puzzle_detail
