// What the start-up gate and the game's reward listener do to the puzzle,
// which sits above them: the puzzle hands these in when it starts the gate
// (GameConfigManager::Init). A hook left empty does nothing.
#pragma once

#include <functional>
#include <string>

namespace VeskGames::ad {
struct AdInfo;
}

struct PuzzleHooks {
    // Shows the title screen's buttons (the first configuration, the reward login).
    std::function<void()> enableTitle;
    // The reward layer has started: the controller may send game-pass requests.
    std::function<void()> rewardLayerReady;
    // The controller's game-pass cooldown, once the money window has closed.
    std::function<void()> reloadTime;
    // The level being played, 0 without a controller.
    std::function<int()> playerLevel;
    // The puzzle's ad front. A rewarded video at `position`, `onClose` once it
    // was watched to its end, `ended` at every end of it, paid or not (after
    // `onClose` when it paid); false when none could be shown.
    std::function<bool(const std::string& position, std::function<void(VeskGames::ad::AdInfo*)> onClose,
                       bool needTips, std::function<void()> ended)>
        showRewardVideo;
    // An interstitial at `position`, `onClose` once it is closed or dismissed.
    std::function<bool(const std::string& position, std::function<void()> onClose)> showInterstitial;
};
