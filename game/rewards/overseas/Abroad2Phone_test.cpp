// The phone prize through its entry and windows, against the scripted
// server: when the entry shows, each step as the window shows it, Next and
// its conditions, the address form, the countdown, and what the server may
// send wrong.
#include <gtest/gtest.h>

#include "engine/input/TestInput.h"
#include "engine/json/JsonMapping.h"
#include "engine/ui/InputField.h"
#include "game/net/messages/b/CGBCash.h"
#include "game/rewards/overseas/Abroad2AutoWindow.h"
#include "game/rewards/overseas/Abroad2PhoneOrderWindow.h"
#include "game/rewards/overseas/Abroad2PhoneWindow.h"
#include "game/rewards/overseas/Abroad2RedTextConstant.h"
#include "tests/support/Abroad2Test.h"

using engine::PlayerPrefs;
using engine::input::TestInput;
using nlohmann::json;

namespace {

// Falls on 15 November 2023. At noon the local calendar day is the same for zones from twelve
// hours behind UTC to just under twelve ahead, so the days worked out from it hold on machines in
// most places.
constexpr int64_t kFirstLogin = 1700049600000;  // noon UTC
constexpr int64_t kDay = 86400000;

// Goes through JSON text and the engine's own parser, so a table row reaches the model by its JSON
// keys and not by the order of the struct's fields.
template <class T>
T From(const json& j) {
    T t;
    engine::json::Parse(j.dump(), t);
    return t;
}

// Shared builders for the tests below. StartPhone has to run before Entry or OpenWindow, as it
// starts the manager and opens the overlay that holds the entry.
class Abroad2PhoneTest : public testsupport::Abroad2Test {
protected:
    // The id is the step and ad counts the videos still owed. The st flag follows surplus, the
    // seconds left: Order(1, 3, 1, 7200) gives st 1, while an order without a countdown gets st 0.
    static json Order(int step, int ad, int type = 1, int surplus = 0) {
        return {{"cashId", 0}, {"id", step}, {"ad", ad}, {"st", surplus ? 1 : 0}, {"surplus", surplus}, {"type", type}};
    }
    // The ad list is indexed by step, so step 0 asks for 2 videos and step 2 for 3. An order of
    // step 2 that owes 1 has therefore watched 2 of 3.
    static json Template() { return {{"level", 3}, {"ad", {2, 3, 3, 2}}, {"time", {0, kDay, 2 * kDay, 0}}}; }
    // Logged in `daysOn` days after the first login, with `orders`, the
    // overlay open.
    Abroad2Manager* StartPhone(json orders, int daysOn = 0, json tmpl = Template()) {
        json pages = Catalogue();
        pages["BPhoneTemplate"] = tmpl;
        json login = Login();
        login["time"] = kFirstLogin;
        login["updateTime"] = kFirstLogin + daysOn * kDay;
        // The login carries its orders as JSON text inside a string field, not as a nested array,
        // hence the dump.
        login["countDownList"] = orders.dump();
        Abroad2Manager* m = Start(pages, login);
        ui()->OpenUI<Abroad2AutoWindow>();
        Frames(5);
        return m;
    }
    // Nothing is checked on the way, so a test that has not opened the overlay would dereference
    // null here.
    Abroad2PhonePlane* Entry() { return ui()->GetUI<Abroad2AutoWindow>()->view()->phonePlane.get(); }
    // Runs twenty frames before looking the window up. The result can still be null, which is why
    // the tests assert on it first.
    std::shared_ptr<Abroad2PhoneWindow> OpenWindow() {
        ui()->OpenUI<Abroad2PhoneWindow>();
        Frames(20);
        return ui()->GetUI<Abroad2PhoneWindow>();
    }
    // Builds the text of a cash reply around the given order. The order is not checked, so a test
    // can pass a type or a shape that the manager has to leave out.
    static std::string Reply(int operateType, const json& order, int ranking = 1000) {
        return json{{"order", order}, {"sumCash", 0}, {"currentGold", 0}, {"operateType", operateType},
                    {"result", true}, {"draw_phone_ranking", ranking}}
            .dump();
    }
    static bool Shown(engine::GameObject* go) { return go && go->activeInHierarchy(); }
};

TEST_F(Abroad2PhoneTest, TheEntryShowsWithAnOrderUntilTheOffersLastDay) {
    Abroad2Manager* m = StartPhone(json::array());
    // Starting up has already stored the offer's last day, seven calendar days after the first
    // login.
    EXPECT_EQ(PlayerPrefs::GetString("NEW_USER_PHONE_TIME"), Abroad2Manager::calcTime(kFirstLogin, 7));
    Abroad2PhonePlane* entry = Entry();
    EXPECT_FALSE(Shown(entry->gameObject())) << "no phone order: nothing to show";
    struct Row {
        const char* why;
        bool order;
        int daysOn;
        bool shown;
    } rows[] = {
        {"the first day", true, 0, true},
        {"the day before the last", true, 6, true},
        {"the last day, as stored", true, 7, false},
        {"after it", true, 30, false},
        {"no phone order", false, 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        // The row's day is set through the login's updateTime alone. With seven days stored, day 6
        // still shows the entry and day 7 hides it, so the stored day itself is no longer part of
        // the offer.
        m->gcLogin.updateTime = kFirstLogin + r.daysOn * kDay;
        // Without the reset, the row with no order would still see the order of the row before it.
        m->phoneModel.reset();
        if (r.order) m->setPhoneModel(LoopDownModel{0, 1, 3, 0, 0, 1});  // the event refreshes the entry
        else entry->Refresh();
        EXPECT_EQ(Shown(entry->gameObject()), r.shown);
    }
    // The last row left the manager without an order, so this tap must end before a request is
    // made.
    entry->OnTap();
    Frames(5);
    EXPECT_EQ(fake.Count("/b/cash"), 0) << "no order, nothing asked";
}

TEST_F(Abroad2PhoneTest, DaysThatAreNoDaysEndTheOfferAndATapAsksForTheOrderOnce) {
    Abroad2Manager* m = StartPhone(json::array({Order(1, 3, 1, 3600)}));
    Abroad2PhonePlane* entry = Entry();
    ASSERT_TRUE(Shown(entry->gameObject()));
    // The answer is scripted before the tap, so that the request finds it waiting.
    fake.Answer("/b/cash", Reply(5, Order(1, 3, 1, 3590)));
    ASSERT_TRUE(TestInput::Click(entry->gameObject()));
    // This second tap comes while the first request is still under way, and the count of one below
    // shows that it was dropped.
    entry->OnTap();
    ASSERT_TRUE(FramesUntil([&] { return ui()->GetUI<Abroad2PhoneWindow>() != nullptr; }));
    ASSERT_EQ(Sent("/b/cash").size(), 1u);
    EXPECT_EQ(Sent("/b/cash")[0]["operateType"], 5);
    // Order sets cashId to 0 and id to 1, so a 1 here proves that the request's cashId field
    // carries the step and not the order's cashId.
    EXPECT_EQ(Sent("/b/cash")[0]["cashId"], 1) << "the order's step";
    EXPECT_FALSE(entry->sending());

    // An empty text, one digit too few, dashes between the digits, and eight characters that are
    // not digits. The last has the right length, so a check of the length alone would let it pass.
    for (const char* bad : {"", "2023112", "2023-11-22", "abcdefgh"}) {
        PlayerPrefs::SetString("NEW_USER_PHONE_TIME", bad);
        entry->Refresh();
        EXPECT_FALSE(Shown(entry->gameObject())) << "\"" << bad << "\"";
        EXPECT_TRUE(m->IsPhoneOfferOver());
    }
    EXPECT_TRUE(Logged("it counts as ended"));
}

// Each row puts an order, a ranking and a template into the manager, opens the window afresh and
// compares the panel, text, button, video bar and countdown row with what the row expects.
TEST_F(Abroad2PhoneTest, EachStepShowsItsTextVideosAndButton) {
    using T = Abroad2RedTextConstant;
    auto H = [](const std::string& n) { return T::Highlight(n); };
    struct Row {
        const char* why;
        json order;
        int ranking;
        json tmpl;
        std::string panel, text, button, videos;  // videos: "" when the bar is hidden
        bool timed;
    } rows[] = {
        {"step 0", Order(0, 1), 0, Template(), "step0", abroad2::Text("abroad14", {H("3")}), "abroad9", "1/2", false},
        {"step 1", Order(1, 3, 1, 7200), 0, Template(), "step1", abroad2::Text("abroad16", {H("3")}), "abroad10", "0/3",
         true},
        {"step 2", Order(2, 1, 1, 7200), 940, Template(), "step2", abroad2::Text("abroad17", {H("940"), H("3")}),
         "abroad11", "2/3", true},
        {"step 3", Order(3, 2), 940, Template(), "step3", abroad2::Text("abroad18", {H("2")}), "abroad10", "0/2", false},
        {"timed out", Order(1, 0, 3), 0, Template(), "step4", abroad2::Text("abroad24"), "abroad28", "", false},
        {"a step of no template", Order(9, 0), 0, Template(), "", "", "", "", false},
        {"a template short of the step", Order(3, 2), 940, json{{"level", 3}, {"ad", {2, 3}}}, "step3",
         abroad2::Text("abroad18", {H("0")}), "abroad10", "", false},
    };
    Abroad2Manager* m = StartPhone(json::array());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        // Template and ranking go in before the model, because setPhoneModel raises an event and a
        // listener could otherwise read the values of the previous row.
        m->BPhoneTemplate = From<PhoneModel>(r.tmpl);
        m->phoneRanking = r.ranking;
        m->setPhoneModel(From<LoopDownModel>(r.order));
        auto w = OpenWindow();
        ASSERT_TRUE(w);
        Abroad2PhoneCtrl* v = w->view();
        const std::pair<const char*, engine::GameObject*> panels[] = {
            {"step0", v->step0.get()}, {"step1", v->step1.get()}, {"step2", v->step2.get()},
            {"step3", v->step3.get()}, {"step4", v->step4.get()}};
        // Compares every panel with the one expected, so a second panel left on fails too. An
        // empty name expects all five to be hidden.
        for (auto& [name, go] : panels) EXPECT_EQ(Shown(go), r.panel == name) << name;
        engine::ui::Text* texts[] = {v->goalTitle.get(), v->tips1.get(), v->tips2.get(), v->tips3.get(), v->tips4.get()};
        if (!r.panel.empty()) {
            // The fifth character of the panel's name is its digit, which serves as the index:
            // "step3" picks texts[3], the third tip. Step 0 has no tip of its own, so goalTitle
            // stands at index 0.
            EXPECT_EQ(texts[r.panel[4] - '0']->text, r.text);
        }
        EXPECT_EQ(v->nextText->text, r.button.empty() ? "" : abroad2::Text(r.button));
        EXPECT_EQ(Shown(v->slider.get()), !r.videos.empty());
        if (!r.videos.empty()) {
            // The bar counts videos watched, not owed: step 1 needs 3 and owes 3, which reads
            // "0/3", and step 3 needs 2 and owes 2, which reads "0/2".
            EXPECT_EQ(v->adSliderValue->text, r.videos);
        }
        EXPECT_EQ(Shown(v->timeObj.get()), r.timed);
        EXPECT_EQ(v->timeTips->text, Abroad2Manager::formatTime(kFirstLogin) + "-" + Abroad2Manager::calcTime(kFirstLogin, 7));
        // Closed before the next row, so that every row is read from a window opened on its own
        // order.
        w->CloseSelf();
        Frames(20);
    }
}

TEST_F(Abroad2PhoneTest, NextMovesTheOrderOnlyWhenItsStepIsDone) {
    Abroad2Manager* m = StartPhone(json::array({Order(0, 0)}));
    auto w = OpenWindow();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->view()->goalSliderValue->text, "1/3") << "the listener's level of 3";
    MarkLog();
    // The order owes no videos, so only the level of 1 against a goal of 3 can hold Next back.
    w->OnNext();
    EXPECT_TRUE(Tipped("abroad2")) << "videos done, the level below its goal";
    EXPECT_FALSE(ui()->GetUI<Abroad2PhoneOrderWindow>());

    // Step 1 with videos owed, then done: one request for a double tap.
    m->setPhoneModel(LoopDownModel{0, 1, 2, 1, 3600, 1});
    MarkLog();
    w->OnNext();
    EXPECT_TRUE(Tipped("abroad2"));
    EXPECT_EQ(fake.Count("/b/cash"), 0);
    // No videos are owed now, though 3600 seconds remain: the step may move on before its
    // countdown ends.
    m->setPhoneModel(LoopDownModel{0, 1, 0, 1, 3600, 1});
    fake.Answer("/b/cash", Reply(4, Order(2, 3, 1, 7200), 880));
    ASSERT_TRUE(TestInput::Click(w->view()->nextBtn->gameObject()));
    // Called while the click's request is pending, so the window's sending flag has to swallow it.
    w->OnNext();
    ASSERT_TRUE(FramesUntil([&] { return !w->sending(); }));
    ASSERT_EQ(Sent("/b/cash").size(), 1u);
    // The whole message is compared, which also pins the address fields to empty: only the address
    // form fills them.
    EXPECT_EQ(Sent("/b/cash")[0], json::parse(R"({"userID":7,"operateType":4,"account":"","cashId":1,"addr":"",)"
                                              R"("name":"","phoneNum":""})"));
    // The same window object shows the new step, so the reply refreshed it in place without
    // reopening it.
    EXPECT_EQ(w->stepId, 2);
    EXPECT_EQ(m->phoneRanking, 880);
    EXPECT_TRUE(w->view()->step2->activeSelf());

    // A ranking of none keeps the last; a reply with no phone order changes nothing.
    for (const std::string& reply : {Reply(4, Order(2, 0, 1, 7000), -5), Reply(4, Order(3, 0, 7)),
                                     Reply(4, json{{"cashId", 1}, {"id", 3}, {"type", 0}})}) {
        // Set anew in each round, so that every reply meets a running step 2 that owes nothing.
        // The type of 1 checked below therefore shows that the malformed orders did not replace
        // it.
        m->setPhoneModel(LoopDownModel{0, 2, 0, 1, 7200, 1});
        fake.Answer("/b/cash", reply);
        w->OnNext();
        ASSERT_TRUE(FramesUntil([&] { return !w->sending(); }));
        EXPECT_EQ(m->phoneRanking, 880);
        EXPECT_EQ(m->phoneModel->type, 1);
    }
    EXPECT_TRUE(Logged("phone ranking -5 left out"));
    EXPECT_TRUE(Logged("GCBCash: order type 7 left out"));
    EXPECT_TRUE(Logged("a phone reply with an order of type 0 left out"));

    // A failed step starts again whatever it owed.
    m->setPhoneModel(LoopDownModel{0, 1, 2, 0, 0, 3});
    fake.Answer("/b/cash", Reply(4, Order(1, 3, 1, 86400)));
    w->OnNext();
    ASSERT_TRUE(FramesUntil([&] { return !w->sending(); }));
    EXPECT_EQ(Sent("/b/cash").back()["cashId"], 1);
    EXPECT_EQ(m->phoneModel->type, 1);
}

TEST_F(Abroad2PhoneTest, TheAddressFormSendsItsThreeFieldsCleanOnce) {
    // Raised before the start so that the goal of 3 is met and Next can reach the address form.
    listener->level = 5;
    Abroad2Manager* m = StartPhone(json::array({Order(0, 0)}));
    auto phone = OpenWindow();
    phone->OnNext();
    Frames(20);
    EXPECT_FALSE(phone->isOpen()) << "step 0 asks for the address";
    auto form = ui()->GetUI<Abroad2PhoneOrderWindow>();
    ASSERT_TRUE(form);
    Abroad2PhoneOrderCtrl* v = form->view();
    struct Row {
        const char* addr;
        const char* name;
        std::string phone;
        const char* tip;
    } rows[] = {
        {"", "Sari", "0812", "abroad6"},
        {"  ", "Sari", "0812", "abroad6"},
        {"Jl. Merdeka 1", "", "0812", "abroad7"},
        {"Jl. Merdeka 1", "Sari", "", "abroad8"},
        {"Jl. Merdeka 1", "Sari\x07", "0812", "abroad7"},
        {"Jl. Merdeka 1", "Sari", "0812\x1b", "abroad8"},
    };
    // Each row spoils one field, and the tip tells which: abroad6 for the address, abroad7 for the
    // name, abroad8 for the phone. Blanks alone count as empty, and a control character is turned
    // down with the same tip.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tip);
        v->addr->SetTextWithoutNotify(r.addr);
        v->name->SetTextWithoutNotify(r.name);
        v->phone->SetTextWithoutNotify(r.phone);
        MarkLog();
        form->OnConfirm();
        EXPECT_TRUE(Tipped(r.tip));
    }
    // Gives a request sent by mistake a few frames to reach the fake server before the count is
    // read.
    Frames(5);
    EXPECT_EQ(fake.Count("/b/cash"), 0) << "nothing sent";

    fake.Answer("/b/cash", Reply(4, Order(1, 3, 1, 86400)));
    // The outer spaces must be gone from the sent address while those inside it stay.
    v->addr->SetTextWithoutNotify("  Jl. Merdeka 1, Jakarta ");
    v->name->SetTextWithoutNotify("Sari Dewi");
    // A value of 128 characters has to arrive whole, neither refused nor cut.
    v->phone->SetTextWithoutNotify(std::string(128, '8'));
    ASSERT_TRUE(TestInput::Click(v->confirmBtn->gameObject()));
    form->OnConfirm();
    ASSERT_TRUE(FramesUntil([&] { return !form->isOpen(); }));
    ASSERT_EQ(Sent("/b/cash").size(), 1u);
    const json sent = Sent("/b/cash")[0];
    EXPECT_EQ(sent["cashId"], 0);
    EXPECT_EQ(sent["addr"], "Jl. Merdeka 1, Jakarta");
    EXPECT_EQ(sent["name"], "Sari Dewi");
    EXPECT_EQ(sent["phoneNum"], std::string(128, '8'));
    auto after = ui()->GetUI<Abroad2PhoneWindow>();
    ASSERT_TRUE(after) << "the reply opens the phone window";
    Frames(20);
    EXPECT_EQ(after->stepId, 1);
    // The order in the reply had 86400 seconds left, and taking it over started the countdown.
    EXPECT_TRUE(m->phoneDownTime.running());
    EXPECT_FALSE(Logged("Sari Dewi")) << "the address is never logged";
}

TEST_F(Abroad2PhoneTest, TheCountdownWritesEachTickAndLeavesItsLastText) {
    Abroad2Manager* m = StartPhone(json::array({Order(1, 3, 1, 3)}));
    EXPECT_FALSE(m->phoneDownTime.running()) << "the login's orders come after its countdowns";
    // The entry's details start it.
    fake.Answer("/b/cash", Reply(5, Order(1, 3, 1, 3)));
    Entry()->OnTap();
    ASSERT_TRUE(FramesUntil([&] { return ui()->GetUI<Abroad2PhoneWindow>() != nullptr; }));
    auto w = ui()->GetUI<Abroad2PhoneWindow>();
    engine::ui::Text* text = w->view()->phoneDownTimeText.get();
    std::vector<std::string> seen;
    // The integer division makes each frame 16 ms, so 360 frames move the clock by 5760 ms, well
    // past the three seconds of the countdown.
    for (int i = 0; i < 6 * 60; ++i) {
        clockMs += 1000 / 60;
        Frames(1);
        // Keeps a text only when it differs from the one before, so the size of the list counts
        // changes and not frames.
        if (seen.empty() || seen.back() != text->text) seen.push_back(text->text);
    }
    EXPECT_TRUE(m->phoneDownTime.isCountOver);
    EXPECT_NE(text->text, "00:00:00") << "the last tick's text stays";
    EXPECT_GE(seen.size(), 3u) << "one text per tick";

    // A reply with a fresh countdown starts it again.
    fake.Answer("/b/cash", Reply(5, Order(1, 3, 1, 7200)));
    // Asks for the details directly, without entry or window, to show that the reply alone
    // restarts a countdown that had ended.
    CGBCash::sendStatic(CashType::PhoneDetail, "", 1, "", "", "");
    ASSERT_TRUE(FramesUntil([&] { return !m->phoneDownTime.isCountOver; }));
    EXPECT_EQ(text->text, "2:00:00");
    clockMs += 1500;
    Frames(70);
    // After 1500 ms the text may read 1:59:58 or 1:59:59, depending on when the tick falls, so the
    // last digit is left out.
    EXPECT_EQ(text->text.substr(0, 6), "1:59:5");
}

}  // namespace
