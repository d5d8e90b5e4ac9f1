/*
 * Turns the callbacks of a red-packet flow into ad requests, stored flags and calls on the game.
 * Rewarded and interstitial requests go to PuzzleADManager, with the caller's listener wrapped in
 * callbacks. PlayerPrefs remembers the first open and the first showing, and what needs
 * GameManager does nothing or falls back when there is none.
 */
#include "game/puzzle/TableRedpacketListener.h"

#include "engine/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/ads/AdManager.h"
#include "game/ads/AdShowListener.h"
#include "game/config/ConfigManager.h"
#include "game/config/GameConfig.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/PuzzleADManager.h"
#include "game/puzzle/windows/StartPanel.h"

using engine::PlayerPrefs;

namespace {

// Prefers the panel GameManager holds and otherwise searches the scene, so the title can be found
// without a manager. The result may be null, which the caller checks.
StartPanel* TitleScreen() {
    if (GameManager::IsInstantiated() && GameManager::Instance()->startPanl)
        return GameManager::Instance()->startPanl.get();
    return engine::FindObjectOfType<StartPanel>();
}

}  // namespace

void TableRedpacketListener::onOpen() {
    // The envelope itself opens with the domestic reward flow, which this
    // build does not start.
    if (PlayerPrefs::HasKey("First_Red_Open")) {
        // Reached from the second open on. The first open finds no key, shows no ad and only sets
        // the flag below.
        PuzzleADManager::Instance()->ShowRewardVideo("OpenRed", std::function<void()>([] {}), true);
        return;
    }
    PlayerPrefs::SetInt("First_Red_Open", 1);
}

void TableRedpacketListener::onInitSuccess(vesk::GCLogin*) {
    // The config is requested before the title is enabled; its return value is not used here.
    VeskGames::Config::ConfigManager<GameConfig>::Instance()->GetConfig();
    if (StartPanel* title = TitleScreen()) title->setEnbal(true);
}

void TableRedpacketListener::onRedPacketOpenCount() {
    // The tracking manager's registration event joins with the trackers.
    engine::Log::Info("TableRedpacketListener.onRedPacketOpenCount");
}

void TableRedpacketListener::onRedPacketCloseCount() {
    PuzzleADManager::Instance()->ShowInterstitialVideo("CloseRedPacket", nullptr);
}

void TableRedpacketListener::onShowWaitOpen() {
    // Written once; later calls leave the stored flag as it is.
    if (!PlayerPrefs::HasKey("First_Red_Show")) PlayerPrefs::SetInt("First_Red_Show", 1);
}

void TableRedpacketListener::onCloseWaitOpen() {
    if (GameManager::IsInstantiated()) GameManager::Instance()->ReLoadTime();
}

// The callbacks copy position and the shared pointer, so both stay alive after this method
// returns. A null listener is accepted: the video is still requested, and its end is reported to
// nobody.
bool TableRedpacketListener::ShowRewardAD(const std::string& position,
                                          std::shared_ptr<VeskGames::ad::AdShowListener> adShowListener, bool needTips) {
    // The listener hears of every end: the close when the video paid, then a
    // dismiss (the only one when it did not), so what waits for it is freed.
    return PuzzleADManager::Instance()->ShowRewardVideoBase(
        position, nullptr,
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
    // The one callback is passed on as a close with a null AdInfo, so a listener must cope with
    // null there, unlike in the rewarded path, which forwards the info it receives.
    return PuzzleADManager::Instance()->ShowInterstitialVideo(position, [position, adShowListener] {
        if (adShowListener) adShowListener->onClose(position, nullptr);
    });
}

int TableRedpacketListener::GetPlayerLevel() {
    // 0 means that no GameManager exists.
    return GameManager::IsInstantiated() ? GameManager::Instance()->level() : 0;
}

// Any non-zero value counts as muted. A missing key reads as 0, so sound is on by default.
bool TableRedpacketListener::isGameSoundMute() { return PlayerPrefs::GetInt("keypadTone", 0) != 0; }
