#include "game/rewards/RedPacketSoundManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/audio/AudioSource.h"

namespace {
RedPacketSoundManager* manager = nullptr;
// A new engine (a test) starts without the last run's switch.
const bool resetHook = engine::Engine::AddResetHook([] {
    if (manager) manager->SetMuteSwitch(nullptr);
});
}  // namespace

RedPacketSoundManager& RedPacketSoundManager::Instance() {
    if (!manager) manager = new RedPacketSoundManager();  // lives for the run
    return *manager;
}

engine::GameObject* RedPacketSoundManager::Holder() {
    if (!holder_) {
        // A reset of the engine took the old one (and its clips' sources).
        clips_.clear();
        sources_.clear();
        holder_ = engine::GameObject::Create("RedPacketSoundManager");
        engine::DontDestroyOnLoad(holder_.get());
    }
    return holder_.get();
}

void RedPacketSoundManager::PlaySound(const std::string& soundName, float volume) {
    engine::GameObject* holder = Holder();
    auto it = clips_.find(soundName);
    if (it == clips_.end()) it = clips_.emplace(soundName, engine::AudioClip::Load("Sounds/" + soundName)).first;
    if (!it->second) {
        engine::Log::Error("音频未找到" + soundName);
        return;
    }
    // Kept apart from the holder's component list, so a sound played every
    // few frames (the wheel's) makes no list of its own.
    engine::AudioSource* idle = nullptr;
    for (auto& s : sources_)
        if (s && !s->isPlaying() && s->oneShotCount() == 0) idle = s.get();  // the last idle one
    if (!idle) {
        idle = holder->AddComponent<engine::AudioSource>();
        sources_.push_back(idle);
    }
    idle->mute = isMuted_ && isMuted_();
    idle->PlayOneShot(it->second, volume);
}
