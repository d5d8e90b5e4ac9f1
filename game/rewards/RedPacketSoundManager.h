// The reward windows' sounds, for both economies: one-shots of "Sounds/" +
// name on a pool of audio sources kept on a persistent scene object
// "RedPacketSoundManager" (made on first use; an idle source is reused, a
// new one is added when all are busy). Clips are loaded once; a missing one
// logs "音频未找到" + name. Muted while the mute switch handed in by the cash
// manager that started says so (the game's sound effects are off).
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

class RedPacketSoundManager {
public:
    static constexpr const char* clickBtn = "clickButton";
    static constexpr const char* getDiamondReward = "getReward";
    static constexpr const char* wheelItem = "redWheelitem";
    static constexpr const char* redComing = "redComing";

    static RedPacketSoundManager& Instance();

    // Read at every sound; none (the default) is never muted.
    void SetMuteSwitch(std::function<bool()> isMuted) { isMuted_ = std::move(isMuted); }

    void PlaySound(const std::string& soundName, float volume = 1);
    // Every button of the reward windows.
    static void Click() { Instance().PlaySound(clickBtn, 1); }

private:
    engine::GameObject* Holder();

    engine::Ref<engine::GameObject> holder_;
    std::map<std::string, engine::AudioClipPtr, std::less<>> clips_;
    std::vector<engine::Ref<engine::AudioSource>> sources_;  // the holder's, in the order added
    std::function<bool()> isMuted_;
};
