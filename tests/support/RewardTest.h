// What the reward tests of both economies share: a clean engine on a
// 1080 x 1920 screen, a listener that records what a cash manager asks of
// the game (videos it shows and ends as the test says), the scripted game
// server of tests/support/FakeGameServer.h, the requests it got, replies
// parsed as the pump parses them, and the tips shown.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Screen.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/ads/AdShowListener.h"
#include "game/config/AppConfig.h"
#include "game/frame/uiframework/GameUIManager.h"
#include "game/net/ReplyRegistry.h"
#include "game/rewards/RedPacketListener.h"
#include "game/rewards/RewardText.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FakeGameServer.h"

namespace testsupport {

// What the manager asks of the game, recorded; videos wait for the test.
class RecordingRewardListener : public RedPacketListener {
public:
    std::vector<std::string> videos;          // positions asked for
    std::vector<std::string> interstitials;
    std::vector<std::shared_ptr<VeskGames::ad::AdShowListener>> pending;
    bool canShow = true;
    bool mute = false;
    int closeWaits = 0;
    int logins = 0;
    int level = 1;  // the player's level

    // The last video shown: watched to the end, or left early.
    void Watch() { End(true); }
    void Skip() { End(false); }

    int opens = 0, openCountEvents = 0, closeCountEvents = 0, waitOpenShows = 0;

    void onOpen() override { ++opens; }
    void onInitSuccess(vesk::GCLogin*) override { ++logins; }
    void onRedPacketOpenCount() override { ++openCountEvents; }
    void onRedPacketCloseCount() override { ++closeCountEvents; }
    void onShowWaitOpen() override { ++waitOpenShows; }
    void onCloseWaitOpen() override { ++closeWaits; }
    bool ShowRewardAD(const std::string& position, std::shared_ptr<VeskGames::ad::AdShowListener> l, bool) override {
        videos.push_back(position);
        if (!canShow) return false;
        pending.push_back(std::move(l));
        return true;
    }
    bool ShowInterstitialAD(const std::string& position, std::shared_ptr<VeskGames::ad::AdShowListener>) override {
        interstitials.push_back(position);
        return true;
    }
    int GetPlayerLevel() override { return level; }
    bool isGameSoundMute() override { return mute; }

private:
    void End(bool watched) {
        if (pending.empty()) return;
        auto l = pending.back();
        pending.pop_back();
        if (!l) return;
        if (watched) l->onClose("test", nullptr);
        l->onDissmiss("test");
    }
};

class RewardTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::PlayerPrefs::DeleteAll();
        engine::Screen::SetResolution(1080, 1920);
        engine::NullAudioBackend::Install();
        VeskGames::BuildTools::Config::AppConfig::Instance();
        engine::Log::SetEnabled(true);
        listener = std::make_shared<RecordingRewardListener>();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::PlayerPrefs::DeleteAll();
    }

    // A reply as the pump would hand it over (null when it does not parse).
    template <class T>
    static std::unique_ptr<T> Reply(const nlohmann::json& j) {
        std::string error;
        auto parsed = vesk::ReplyRegistry::GetClassByName(std::string(T::kFullName))->parse(j.dump(), error);
        return std::unique_ptr<T>(dynamic_cast<T*>(parsed.release()));
    }
    // The bodies the client sent to `path`, parsed.
    std::vector<nlohmann::json> Sent(const std::string& path) const {
        std::vector<nlohmann::json> out;
        for (auto& r : fake.Requests())
            if (FakeGameServer::Normalize(r.path) == FakeGameServer::Normalize(path))
                out.push_back(nlohmann::json::parse(r.body, nullptr, false));
        return out;
    }
    // The toast showed `text` (or the reward table's text of the key) since
    // the last MarkLog: every tip is logged.
    bool TippedText(const std::string& text) const {
        auto lines = Logs();
        for (size_t i = mark_; i < lines.size(); ++i)
            if (lines[i].text == "tip: " + text) return true;
        return false;
    }
    bool Tipped(const std::string& key) const { return TippedText(rewards::Text(key)); }
    bool TippedAnything() const {
        auto lines = Logs();
        for (size_t i = mark_; i < lines.size(); ++i)
            if (lines[i].text.starts_with("tip: ")) return true;
        return false;
    }
    void MarkLog() { mark_ = Logs().size(); }

    std::string LogText() const {
        std::string out;
        for (auto& l : Logs()) out += l.text + "\n";
        return out;
    }
    static vesk::uiframework::GameUIManager* ui() { return vesk::uiframework::GameUIManager::GetInstance(); }

    FakeGameServer fake;
    std::shared_ptr<RecordingRewardListener> listener;
    size_t mark_ = 0;
};

}  // namespace testsupport
