// Fixture for the domestic economy's tests (RewardTest) with the red-envelope
// manager made from its template and started on the scripted server:
//
//   vesk::RedEnvelopeManager* m = Start(Login(7, 2.5));   // logged in, no record
//   fake.Answer("/look/ad/v2", R"({"hasRedPacket":true})");
//   m->CheckRedPacket(nullptr, nullptr);
//   ASSERT_TRUE(FramesUntil([&] { return Shown("waitOpen"); }));
#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/input/TestInput.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/rewards/domestic/RedEnvelopeManager.h"
#include "tests/support/RewardTest.h"

namespace testsupport {

class DomesticTest : public RewardTest {
protected:
    static constexpr const char* kPanels = "RedEnvelopeManager/RedEnvelope/panels/";
    static constexpr const char* kEntries = "RedEnvelopeManager/RedEnvelope/entries/";

    // A login reply; `cash` none leaves sumCash out.
    static nlohmann::json Login(int id = 7, std::optional<double> cash = 0.0, int gold = 0,
                                const std::string& goldList = "[10,20,30]", int bubbles = 3) {
        nlohmann::json j = {{"id", id},           {"hasRedPacket", false}, {"cashLimit", 100}, {"currentGold", gold},
                            {"goldList", goldList}, {"surplusBubbleCount", bubbles}};
        if (cash) j["sumCash"] = *cash;
        return j;
    }
    vesk::RedPacketConfig Config(bool abroad = false) const {
        vesk::RedPacketConfig c;
        c.isOpenRedEnvelope = true;
        c.redPacketServerUrl = std::vector<std::string>{fake.Url()};
        c.isAbroad = abroad;
        c.debugOn = true;
        return c;
    }
    // Started and logged in; the last withdrawal answers "none yet" unless scripted.
    vesk::RedEnvelopeManager* Start(nlohmann::json login = Login(), std::optional<vesk::RedPacketConfig> config = {}) {
        fake.Answer("/login/v2", login.dump());
        fake.AnswerAlways("/cash/record/v2", R"({"uuid":"","cashNum":0,"createTime":""})");
        const int records = CountLogged("收到服务器消息vesk.GCCashRecord");
        vesk::RedEnvelopeManager* m = vesk::RedEnvelopeManager::Instance();
        m->Init(config ? *config : Config(), listener);
        vesk::RedEnvelopeManager::RefreshShowGlobalState(true);  // as the start-up gate does
        EXPECT_TRUE(FramesUntil([m] { return m->isLoginSuccess; })) << LogText();
        // The login asks for the last withdrawal (logged with debugOn).
        if (m->debugOn) FramesUntil([&] { return CountLogged("收到服务器消息vesk.GCCashRecord") > records; }, 2);
        Frames(2);
        MarkLog();
        return m;
    }

    // A node of the overlay by its path from "RedEnvelopeManager/", shown or not.
    static engine::GameObject* Node(const std::string& path) {
        const std::string root = "RedEnvelopeManager/";
        if (!vesk::RedEnvelopeManager::IsInstantiated() || !path.starts_with(root)) return engine::GameObject::Find(path);
        engine::Transform* t = vesk::RedEnvelopeManager::Instance()->transform()->Find(path.substr(root.size()));
        return t ? t->gameObject() : nullptr;
    }
    // The panel (under "panels/") or node is showing.
    static bool Shown(const std::string& panel) {
        engine::GameObject* go = Node(std::string(kPanels) + panel);
        return go && go->activeInHierarchy();
    }
    static std::string TextOf(const std::string& path) {
        engine::GameObject* go = Node(path);
        auto* t = go ? go->GetComponent<engine::ui::Text>() : nullptr;
        return t ? t->text : "(none)";
    }
    static std::string PanelText(const std::string& path) { return TextOf(std::string(kPanels) + path); }
    static void Fill(const std::string& field, const std::string& text) {
        auto* f = Node(std::string(kPanels) + field)->GetComponent<engine::ui::InputField>();
        f->set_text(text);
    }
    static bool ClickPanel(const std::string& path) {
        return engine::input::TestInput::Click(std::string(kPanels) + path);
    }
    // The wall clock moved on by `seconds`.
    void Later(double seconds) { clockMs += int64_t(seconds * 1000); }
};

}  // namespace testsupport
