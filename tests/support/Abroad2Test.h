// Fixture for the overseas economy's tests: a clean engine on a 1080 x 1920
// screen, a listener that records what the manager asks of
// the game (videos it shows and ends as the test says), the scripted game
// server of tests/support/FakeGameServer.h, and the manager started on it
// with a catalogue of the test's choosing:
//
//   Abroad2Manager* m = Start(Catalogue());       // countries, login, pages
//   fake.Answer("/b/cash", R"({"operateType":0,"result":true,"order":{...}})");
//   m->handleCashBtn(...);
//   ASSERT_TRUE(FramesUntil([&] { return ...; }));
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Template.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/ads/AdShowListener.h"
#include "game/config/AppConfig.h"
#include "game/frame/uiframework/GameUIManager.h"
#include "game/net/ReplyRegistry.h"
#include "game/rewards/overseas/Abroad2Manager.h"
#include "game/rewards/overseas/Abroad2Text.h"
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

    void onOpen() override {}
    void onInitSuccess(vesk::GCLogin*) override { ++logins; }
    void onRedPacketOpenCount() override {}
    void onRedPacketCloseCount() override {}
    void onShowWaitOpen() override {}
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

class Abroad2Test : public EngineTest {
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

    // A catalogue: three money offers (the second paid out automatically,
    // the third not for organic installs), two gold offers, their steps,
    // six bubbles, the US and Indonesia with its pay types.
    static nlohmann::json Catalogue() {
        using nlohmann::json;
        json c;
        c["cashPage"] = json::array({
            {{"id", 1}, {"cashId", 1}, {"cashType", 1}, {"cashAmount", 1.0}, {"cost", 1.0}, {"auto", 0}, {"naturalOn", 1}},
            {{"id", 2}, {"cashId", 2}, {"cashType", 1}, {"cashAmount", 5.0}, {"cost", 5.0}, {"auto", 1}, {"naturalOn", 1}},
            {{"id", 3}, {"cashId", 3}, {"cashType", 1}, {"cashAmount", 20.0}, {"cost", 20.0}, {"auto", 1}, {"naturalOn", 0}},
            {{"id", 4}, {"cashId", 4}, {"cashType", 2}, {"cashAmount", 0.5}, {"cost", 5000}, {"auto", 0}, {"naturalOn", 1}},
            {{"id", 5}, {"cashId", 5}, {"cashType", 2}, {"cashAmount", 2.0}, {"cost", 20000}, {"auto", 0}, {"naturalOn", 1}},
        });
        c["BCashLoopTemplate"] = json::array();
        for (int id = 1; id <= 5; ++id)
            c["BCashLoopTemplate"].push_back(
                {{"cashId", id}, {"ad", {2, 3, 5, 0, 4}}, {"time", {0, 3600000, 86400000, 7200000, 0}}});
        c["bubblePage"] = json::array();
        for (int id = 1; id <= 6; ++id)
            c["bubblePage"].push_back({{"id", id}, {"type", id % 3 == 0 ? 2 : 1}, {"amount", id % 3 == 0 ? 30 : 0.05 * id},
                                       {"status", 0}});
        return c;
    }
    static nlohmann::json Countries(int country = 0) {
        using nlohmann::json;
        json c = {{"operateType", 4},
                  {"countryPage",
                   {{{"id", 0}, {"parities", 0}, {"countryCode", "US"}, {"currencySymbol", "$"}},
                    {{"id", 1}, {"parities", 1}, {"countryCode", "ID"}, {"currencySymbol", "Rp"}}}}};
        c["payTypePage"] = json::array();
        if (country == 1) c["payTypePage"] = PayTypes();
        return c;
    }
    static nlohmann::json PayTypes() {
        auto pay = [](int id, const char* name, const char* on, const char* code, bool phone, bool branch) {
            return nlohmann::json{{"id", id}, {"countryId", 1}, {"payType", name}, {"payPlatform", name},
                                  {"bankCode", ""}, {"on", on}, {"payeeName", "1"}, {"payeePhone", phone ? "1" : "0"},
                                  {"phoneAreaCode", code}, {"account", "1"}, {"payeeAccountType", "0"},
                                  {"payeeBankBranch", branch ? "1" : "0"}, {"checkDigit", "0"}, {"payeeDocumentId", "0"}};
        };
        return nlohmann::json::array({pay(1, "Dana", "1", "62", true, false), pay(2, "Ovo", "0", "62", true, false),
                                      pay(5, "Bank Transfer", "1", "62", false, true)});
    }
    static nlohmann::json Login(int id = 7, double cash = 0, int gold = 0, int country = 0) {
        return {{"id", id}, {"sumCash", cash}, {"currentGold", gold}, {"time", 1700000000000LL}, {"phoneDuration", 7},
                {"countDownList", "[]"}, {"turntableExtraList", "[]"}, {"language", country}};
    }

    // The manager started on the scripted server, logged in and holding
    // `pages` (GCInitModel members); returns once all arrived.
    Abroad2Manager* Start(nlohmann::json pages, nlohmann::json login = Login(), nlohmann::json countries = Countries()) {
        fake.Answer("/init/template", countries.dump());
        fake.Answer("/login/v2", login.dump());
        pages["operateType"] = 1;
        fake.Answer("/init/template", pages.dump());
        Abroad2Manager* m = Abroad2Manager::Instance();
        vesk::RedPacketConfig config;
        config.isOpenRedEnvelope = false;
        m->redPacketConfig = config;
        Abroad2Manager::redPacketListener = listener;
        m->StartServer({fake.Url()});
        EXPECT_TRUE(FramesUntil([m] { return m->isLoginSuccess && m->isInitModels; })) << LogText();
        MarkLog();
        return m;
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
    bool Tipped(const std::string& key) const { return TippedText(abroad2::Text(key)); }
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
