/*
 * Turns callbacks from the reward managers into calls on the puzzle's hooks, the envelope manager,
 * tracking and the preference store. Each hook is tested before it is called, so a listener built
 * without hooks still answers: ads report false and the level is 0. Whether the first envelope was
 * already opened is kept in the preferences, so it survives a restart.
 */
#include "game/config/startup/TableRedpacketListener.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/ads/AdShowListener.h"
#include "game/config/ConfigManager.h"
#include "game/config/GameConfig.h"
#include "game/rewards/domestic/RedEnvelopeManager.h"
#include "game/tracking/DataTrackingManager.h"

using engine::PlayerPrefs;

void TableRedpacketListener::onOpen() {
    auto open = [] {
        if (vesk::RedEnvelopeManager::IsInstantiated()) vesk::RedEnvelopeManager::Instance()->OpenRedPacket();
    };
    // The first envelope needs no video; with none to show, the ad front
    // says so and nothing opens.
    if (PlayerPrefs::HasKey("First_Red_Open")) {
        // Without the hook the envelope stays closed, because only the video's close callback
        // opens it here.
        if (puzzle_.showRewardVideo)
            puzzle_.showRewardVideo("OpenRed", [open](VeskGames::ad::AdInfo*) { open(); }, true, nullptr);
        return;
    }
    // Stored before opening, so another onOpen call made meanwhile already takes the video path.
    PlayerPrefs::SetInt("First_Red_Open", 1);
    open();
}

void TableRedpacketListener::onInitSuccess(vesk::GCLogin*) {
    VeskGames::Config::ConfigManager<GameConfig>::Instance()->GetConfig();
    if (puzzle_.enableTitle) puzzle_.enableTitle();
}

void TableRedpacketListener::onRedPacketOpenCount() { VeskGames::Tracking::DataTrackingManager::Instance()->trackingRegister(); }

void TableRedpacketListener::onRedPacketCloseCount() {
    if (puzzle_.showInterstitial) puzzle_.showInterstitial("CloseRedPacket", nullptr);
}

void TableRedpacketListener::onShowWaitOpen() {
    if (!PlayerPrefs::HasKey("First_Red_Show")) PlayerPrefs::SetInt("First_Red_Show", 1);
}

void TableRedpacketListener::onCloseWaitOpen() {
    if (puzzle_.reloadTime) puzzle_.reloadTime();
}

bool TableRedpacketListener::ShowRewardAD(const std::string& position,
                                          std::shared_ptr<VeskGames::ad::AdShowListener> adShowListener, bool needTips) {
    // False here means the listener is never called, neither for a close nor for a dismiss.
    // Otherwise both callbacks hold a shared pointer to it, keeping it alive until they are
    // released.
    if (!puzzle_.showRewardVideo) return false;
    // The listener hears of every end: the close when the video paid, then a
    // dismiss (the only one when it did not), so what waits for it is freed.
    return puzzle_.showRewardVideo(
        position,
        [position, adShowListener](VeskGames::ad::AdInfo* info) {
            if (adShowListener) adShowListener->onClose(position, info);
        },
        needTips,
        [position, adShowListener] {
            if (adShowListener) adShowListener->onDissmiss(position);
        });
}

bool TableRedpacketListener::ShowInterstitialAD(const std::string& position,
                                                std::shared_ptr<VeskGames::ad::AdShowListener> adShowListener) {
    if (!puzzle_.showInterstitial) return false;
    return puzzle_.showInterstitial(position, [position, adShowListener] {
        // The interstitial hook passes no ad info, so the listener must accept null.
        if (adShowListener) adShowListener->onClose(position, nullptr);
    });
}

int TableRedpacketListener::GetPlayerLevel() { return puzzle_.playerLevel ? puzzle_.playerLevel() : 0; }

// A missing key reads as 0, which means not muted.
bool TableRedpacketListener::isGameSoundMute() { return PlayerPrefs::GetInt("keypadTone", 0) != 0; }
