// What the cash-reward managers ask of the game: ads, counts, the level and
// the sound switch. The game's implementation is TableRedpacketListener.
#pragma once

#include <memory>
#include <string>

namespace VeskGames::ad {
class AdShowListener;
}
namespace vesk {
class GCLogin;
}

class RedPacketListener {
public:
    virtual ~RedPacketListener() = default;
    virtual void onOpen() = 0;
    virtual void onInitSuccess(vesk::GCLogin* gcLogin) = 0;
    virtual void onRedPacketOpenCount() = 0;
    virtual void onRedPacketCloseCount() = 0;
    virtual void onShowWaitOpen() = 0;
    virtual void onCloseWaitOpen() = 0;
    virtual bool ShowRewardAD(const std::string& position,
                              std::shared_ptr<VeskGames::ad::AdShowListener> adShowListener, bool needTips) = 0;
    virtual bool ShowInterstitialAD(const std::string& position,
                                    std::shared_ptr<VeskGames::ad::AdShowListener> adShowListener) = 0;
    virtual int GetPlayerLevel() = 0;
    virtual bool isGameSoundMute() = 0;
};
