// The game's side of the cash-reward managers (RedPacketListener): ads
// through the puzzle's ad front, the envelope opened after its video (the
// first one at once), the title screen once the reward login succeeds, the
// idle timer after the level-pass window and after an envelope refused,
// the registration event, the level and the sound switch. What it does to
// the puzzle goes through the hooks the puzzle handed to the start-up gate.
#pragma once

#include "game/config/startup/PuzzleHooks.h"
#include "game/rewards/RedPacketListener.h"

class TableRedpacketListener : public RedPacketListener {
public:
    explicit TableRedpacketListener(PuzzleHooks puzzle = {}) : puzzle_(std::move(puzzle)) {}

    void onOpen() override;
    void onInitSuccess(vesk::GCLogin* gcLogin) override;
    void onRedPacketOpenCount() override;
    void onRedPacketCloseCount() override;
    void onShowWaitOpen() override;
    void onCloseWaitOpen() override;
    bool ShowRewardAD(const std::string& position, std::shared_ptr<VeskGames::ad::AdShowListener> adShowListener,
                      bool needTips) override;
    bool ShowInterstitialAD(const std::string& position,
                            std::shared_ptr<VeskGames::ad::AdShowListener> adShowListener) override;
    int GetPlayerLevel() override;
    bool isGameSoundMute() override;
    void onRedTaskTrigger() {}

private:
    PuzzleHooks puzzle_;
};
