// Fixture for the overseas economy's tests (RewardTest) with the manager
// started on the scripted server and a catalogue of the test's choosing:
//
//   Abroad2Manager* m = Start(Catalogue());       // countries, login, pages
//   fake.Answer("/b/cash", R"({"operateType":0,"result":true,"order":{...}})");
//   m->handleCashBtn(...);
//   ASSERT_TRUE(FramesUntil([&] { return ...; }));
#pragma once
#include <nlohmann/json.hpp>

#include "engine/Resources.h"
#include "engine/Template.h"
#include "game/rewards/overseas/Abroad2Manager.h"
#include "game/rewards/overseas/Abroad2Text.h"
#include "tests/support/RewardTest.h"

namespace testsupport {

class Abroad2Test : public RewardTest {
protected:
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

};

}  // namespace testsupport
