// The turn table through its window: spins against the scripted server,
// the wheel's angles, the prize offered, the boxes along the bar, and what
// the server may send wrong.
#include <gtest/gtest.h>

#include <climits>
#include <algorithm>
#include <cmath>

#include "engine/input/TestInput.h"
#include "game/rewards/overseas/Abroad2AutoWindow.h"
#include "game/rewards/overseas/Abroad2GetCoinWindow.h"
#include "game/rewards/overseas/Abroad2GetMoneyWindow.h"
#include "game/rewards/overseas/Abroad2TurnTableWindow.h"
#include "tests/support/Abroad2Test.h"

using engine::input::TestInput;
using nlohmann::json;

namespace {

// Adds a wheel of six areas, three boxes and scripted spins to the shared fixture. A test calls
// StartTable, then Open, and gives the server its answer before each draw.
class Abroad2TurnTableTest : public testsupport::Abroad2Test {
protected:
    static json Areas() {
        json page = json::array();
        const char* icons[] = {"money_small", "gold_small", "money_medium", "gold_medium", "money_large", "gold_large"};
        // Ids count from 1, as the replies' areaId does. Even indexes are type 1 (money) and odd
        // ones type 2 (gold), in line with the icon names.
        for (int i = 0; i < 6; ++i)
            page.push_back({{"id", i + 1}, {"bonusType", i % 2 ? 2 : 1}, {"bonusRate", 1}, {"weight", 1},
                            {"icon", icons[i]}});
        return page;
    }
    // The login carries this list as a string holding JSON, not as a nested array, hence the raw
    // text.
    static constexpr const char* kBoxes =
        R"([{"id":1,"state":0,"reward":0.2},{"id":2,"state":0,"reward":0.5},{"id":3,"state":0,"reward":1}])";
    Abroad2Manager* StartTable(int spins, int left, const std::string& extras = kBoxes) {
        json pages = Catalogue();
        pages["turntablePage"] = Areas();
        json login = Login();
        login["bMaxTurntableNum"] = spins;
        login["surplusTurntableNum"] = left;
        login["turntableExtraList"] = extras;
        return Start(pages, login);
    }
    std::shared_ptr<Abroad2TurnTableWindow> Open() {
        ui()->OpenUI<Abroad2TurnTableWindow>();
        Frames(20);
        return ui()->GetUI<Abroad2TurnTableWindow>();
    }
    static std::string Spin(int area, int type, double amount, int left) {
        return json{{"surplusTurntableNum", left}, {"areaId", area}, {"bonusNum", amount}, {"currentGold", 0},
                    {"bonusType", type}}
            .dump();
    }
    // Draws and waits for the reply; then the wheel turns.
    void Draw(const std::shared_ptr<Abroad2TurnTableWindow>& w) {
        w->OnDrawBtn();
        // Ends on either outcome: isStart after a good reply, isRequest cleared after a refusal or
        // a reply that does not parse. The caller has to check which, and a failed ASSERT here
        // leaves only this helper, not the test.
        ASSERT_TRUE(FramesUntil([&] { return w->isStart || !w->isRequest; })) << LogText();
    }
};

TEST_F(Abroad2TurnTableTest, EachAreaIsReachedInThreeSecondsAndTheNextSpinStartsWhereTheLastEnded) {
    auto& audio = engine::NullAudioBackend::Install();
    Abroad2Manager* m = StartTable(10, 10);
    // Needed for the area, kind and amount lines that OnTurnTable writes through DebugLog and the
    // end of this test looks for.
    m->debugOn = true;
    auto w = Open();
    ASSERT_TRUE(w);
    float start = 0;
    long passed = 0;  // area boundaries the pointer passes
    for (int area = 1; area <= 6; ++area) {
        SCOPED_TRACE(area);
        const int type = area % 2 ? 1 : 2;
        // Multiples of 0.25 are exact in binary, so the amount can be compared with EXPECT_EQ
        // after its trip through JSON.
        fake.Answer("/b/turntable", Spin(area, type, 0.25 * area, 10 - area));
        Draw(w);
        ASSERT_TRUE(w->isStart);
        const float final = w->rotateEulers[size_t(area - 1)] - 1800;
        EXPECT_EQ(w->finalAngle, final);
        EXPECT_EQ(m->surplusTurntableNum, 10 - area);
        // Both angles are multiples of 60, halfway between boundaries, so the distance over 60
        // counts the boundaries passed. The first spin goes from 0 to -1800 and passes 30; the
        // second goes from 0 to -1740 and passes 29.
        passed += std::lround(std::abs(final - start) / 60);
        Frames(1);
        // The easing has hardly begun after a frame, so one degree is ample; a wheel that started
        // from the 0 it was set back to would fail here from the third spin on.
        EXPECT_NEAR(w->wheelAngle(), start, 1) << "from the last spin's angle, mod 360";
        int frames = 1;
        bool clockwise = true;
        float before = w->wheelAngle();
        // The limit of 400 frames ends the loop if the wheel never stops; a turn should take about
        // 180.
        while (w->isStart && frames < 400) {
            before = w->wheelAngle();
            Frames(1);
            ++frames;
            // isStart is asked again after the frame because the last one sets the wheel back to
            // 0, which would look like a turn the other way.
            if (w->isStart && w->wheelAngle() > before) clockwise = false;
        }
        EXPECT_TRUE(clockwise) << "five turns one way";
        EXPECT_NEAR(frames, 180, 2) << "3 s";
        // before holds the last angle seen while turning; wheelAngle() itself is already 0 by now.
        EXPECT_NEAR(before, final, 0.5f) << "slowing onto the area";
        EXPECT_EQ(w->startAngle, std::fmod(final, 360.0f)) << "the sign kept";
        EXPECT_EQ(w->wheelAngle(), 0) << "set back once the prize is offered";
        EXPECT_EQ(m->currType, RewardType::Turntable);
        EXPECT_EQ(m->unclaimedRewardNum, 0.25 * area);
        // Each spin checks both windows, so the wrong one opening fails as surely as the right one
        // staying shut.
        EXPECT_EQ(bool(ui()->GetUI<Abroad2GetMoneyWindow>()), type == 1);
        EXPECT_EQ(bool(ui()->GetUI<Abroad2GetCoinWindow>()), type == 2);
        // Closed so that the next spin's checks do not find this spin's window.
        ui()->CloseUI<Abroad2GetMoneyWindow>();
        ui()->CloseUI<Abroad2GetCoinWindow>();
        start = w->startAngle;
    }
    EXPECT_TRUE(Logged("Abroad2TurnTableWindow: to -1500"));
    for (const char* line : {"区域ID6", "奖励类型2", "奖励数量1.5"}) EXPECT_TRUE(Logged(line)) << line;
    const auto played = audio.played();
    // Holds because no frame crosses two boundaries: the easing peaks at 1.875 times the mean
    // speed, so 1800 degrees in 3 s reach 1125 a second, about 19 degrees a frame at 60 frames a
    // second.
    EXPECT_EQ(std::count(played.begin(), played.end(), "Sounds/redWheelitem"), passed) << "once per area passed";
}

TEST_F(Abroad2TurnTableTest, ADoubleTapSpendsOneSpinAndNothingClosesTheWindowUntilThePrize) {
    Abroad2Manager* m = StartTable(10, 2);
    auto w = Open();
    fake.Answer("/b/turntable", Spin(2, 2, 50, 1));
    ASSERT_TRUE(TestInput::Click(w->view()->drawBtn->gameObject()));
    // Called directly, past the disabled button, so it is the isRequest check that has to stop the
    // second draw.
    w->OnDrawBtn();
    w->OnCloseBtn();
    EXPECT_TRUE(w->isOpen()) << "no close while the spin is asked for";
    ASSERT_TRUE(FramesUntil([&] { return w->isStart; }));
    w->OnDrawBtn();
    EXPECT_TRUE(vesk::uiframework::GameUIManager::HandleBackKey()) << "the key is taken";
    EXPECT_TRUE(w->isOpen()) << "nor while it turns";
    // 200 frames outlast the 180 or so of a turn, so the prize has been offered afterwards.
    Frames(200);
    EXPECT_EQ(fake.Count("/b/turntable"), 1);
    EXPECT_TRUE(ui()->GetUI<Abroad2GetCoinWindow>());
    ui()->CloseUI<Abroad2GetCoinWindow>();

    // The last spin; then none left: a tip, nothing sent.
    fake.Answer("/b/turntable", Spin(1, 1, 0.1, 0));
    Draw(w);
    Frames(200);
    ui()->CloseUI<Abroad2GetMoneyWindow>();
    MarkLog();
    w->OnDrawBtn();
    EXPECT_TRUE(Tipped("abroad12"));
    Frames(5);
    // Still the two spins made above: the draw with none left sent nothing.
    EXPECT_EQ(fake.Count("/b/turntable"), 2);
    EXPECT_EQ(m->surplusTurntableNum, 0);

    // A refusal leaves the window idle.
    m->surplusTurntableNum = 1;
    // The spin put back by hand gets the draw past the window's own check, so this time the
    // refusal comes from the server.
    fake.Answer("/b/turntable", "TIPS:no spins left");
    w->OnDrawBtn();
    ASSERT_TRUE(FramesUntil([&] { return !w->isRequest; }));
    EXPECT_FALSE(w->isStart);
    EXPECT_TRUE(w->view()->drawBtn->interactable);
    w->OnCloseBtn();
    EXPECT_FALSE(w->isOpen());
}

TEST_F(Abroad2TurnTableTest, WhatTheServerSendsWrongIsShownSafely) {
    struct Row {
        const char* why;
        int area, type;
        double amount;
        int left;
        int index;     // the area the wheel lands on
        bool offered;  // a claim window opens
        int leftKept;  // spins left the manager keeps
    } rows[] = {
        {"area 0", 0, 1, 0.1, 5, 0, true, 5},
        {"area -3", -3, 1, 0.1, 5, 0, true, 5},
        {"area 7", 7, 2, 10, 5, 5, true, 5},
        {"area 2^31-1", INT_MAX, 2, 10, 5, 5, true, 5},
        {"prize kind 3", 2, 3, 10, 5, 1, false, 5},
        {"a negative prize", 2, 1, -5, 5, 1, false, 5},
        {"a prize that is no number", 2, 1, NAN, 5, 1, false, 5},
        {"more spins left than the table has", 1, 1, 0.1, 99, 0, true, 10},
        {"negative spins left", 1, 1, 0.1, -4, 0, true, 0},
    };
    // The table's 10 spins are the upper limit for the count: 99 left is kept as 10 and -4 as 0,
    // and the prize is offered all the same.
    Abroad2Manager* m = StartTable(10, 6);
    auto w = Open();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        // Set again for each row, since every good reply changes it and at 0 the draw would only
        // show a tip.
        m->surplusTurntableNum = 6;
        MarkLog();
        json spin = json::parse(Spin(r.area, r.type, 0, r.left));
        // JSON has no NaN, so that row sends a string where a number belongs and the reply fails
        // to parse.
        spin["bonusNum"] = std::isnan(r.amount) ? json("x") : json(r.amount);
        fake.Answer("/b/turntable", spin.dump());
        Draw(w);
        if (std::isnan(r.amount)) {
            // A reply that does not parse is a failure: nothing turns.
            EXPECT_FALSE(w->isStart);
            continue;
        }
        ASSERT_TRUE(w->isStart);
        // Ids off the wheel land on the nearest end: 0 and -3 on index 0, 7 and INT_MAX on index
        // 5.
        EXPECT_EQ(w->lastResult, r.index);
        EXPECT_EQ(m->surplusTurntableNum, r.leftKept);
        Frames(200);
        EXPECT_FALSE(w->isStart);
        EXPECT_EQ(ui()->GetUI<Abroad2GetMoneyWindow>() || ui()->GetUI<Abroad2GetCoinWindow>(), r.offered);
        // Both are closed whichever opened, so a row that offers nothing is not judged by an
        // earlier row's window.
        ui()->CloseUI<Abroad2GetMoneyWindow>();
        ui()->CloseUI<Abroad2GetCoinWindow>();
        EXPECT_TRUE(w->isOpen());
    }
}

TEST_F(Abroad2TurnTableTest, IconsNameOnlyPicturesOfTheWheel) {
    struct Row {
        std::string icon;
        bool loads;
    } rows[] = {{"money_medium", true}, {"../../x", false}, {"a b", false}, {std::string(300, 'a'), false},
                {"money_medium/../gold", false}, {"nope-not_there", false}};
    // Both ways to the default picture are covered: "nope-not_there" passes IsIconName but has no
    // picture, while the other bad names are refused before loading, the 300 letters for being
    // over 64.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.icon.substr(0, 20));
        BTurntableModel area;
        area.id = 3;
        area.icon = r.icon;
        // A bare object with just the two fields Init uses is enough; no window is opened.
        engine::GameObject* go = engine::GameObject::Create("item");
        auto* item = go->AddComponent<Abroad2TurnItem>();
        item->icon = go->AddComponent<engine::ui::Image>();
        item->defaultIcon = engine::ui::Sprite::Load("RedWheel/unknown");
        item->Init(area);
        ASSERT_TRUE(item->icon->sprite);
        EXPECT_EQ(item->icon->sprite->name, r.loads ? "RedWheel/money_medium" : "RedWheel/unknown");
    }
}

TEST_F(Abroad2TurnTableTest, ABoxOpensAtItsSpinCountAndIsClaimedThroughTheMoneyWindow) {
    Abroad2Manager* m = StartTable(10, 9);  // one spin made
    auto w = Open();
    ASSERT_EQ(w->boxes().size(), 3u);
    BoxItem* first = w->boxes()[0].get();
    BoxItem* second = w->boxes()[1].get();
    EXPECT_EQ(w->drawCount, 1);
    EXPECT_TRUE(first->btn->interactable) << "claimable at one spin";
    EXPECT_TRUE(first->animObj->activeSelf());
    EXPECT_FALSE(second->btn->interactable);
    EXPECT_FALSE(second->animObj->activeSelf());
    EXPECT_EQ(second->cover->sprite, second->unImg);
    EXPECT_FLOAT_EQ(w->view()->sliderValue->fillAmount, 0.1f);
    EXPECT_EQ(w->view()->sliderText->text, "1/10");

    // A spin: the second box opens after the refresh that follows it.
    fake.Answer("/b/turntable", Spin(1, 1, 0.1, 8));
    Draw(w);
    // The reply has already lowered the spins left to 8, but drawCount stays 1 until OfferPrize
    // refreshes the window.
    EXPECT_FALSE(second->btn->interactable) << "not before the prize";
    Frames(200);
    EXPECT_TRUE(second->btn->interactable);
    ui()->CloseUI<Abroad2GetMoneyWindow>();

    // Pressed twice: one request, no video; its reply offers the box.
    fake.Answer("/b/receive/reward", R"({"sumCash":0,"currentGold":0,"operateType":7,"bonusNum":0.2})");
    ASSERT_TRUE(TestInput::Click(first->gameObject()));
    // Goes past the input system, so only the isRequest check in OnBoxPress can keep this from
    // becoming a second request.
    w->OnBoxPress(first);
    ASSERT_TRUE(FramesUntil([&] { return ui()->GetUI<Abroad2GetMoneyWindow>() != nullptr; }));
    ASSERT_EQ(Sent("/b/receive/reward").size(), 1u);
    // The press sends operateType 7, which only offers the box; the claim further down sends 6
    // with the same id.
    EXPECT_EQ(Sent("/b/receive/reward")[0], json::parse(R"({"userID":7,"id":1,"operateType":7})"));
    auto claim = ui()->GetUI<Abroad2GetMoneyWindow>();
    EXPECT_EQ(claim->claimType, RewardType::TurntableAccumulate);
    EXPECT_EQ(claim->claimId, 1);
    EXPECT_EQ(claim->amount, 0.2);
    // Cleared through rewardReplyEvent and Released, so the table can be used again while the
    // claim window is still open.
    EXPECT_FALSE(w->isRequest);

    // ExtraReward brings the box back with state 1; OnBoxesChanged turns any state other than 0
    // into isClicked.
    fake.Answer("/b/receive/reward", R"({"sumCash":0.3,"currentGold":0,"operateType":6,"bonusNum":0.2,)"
                                     R"("ExtraReward":{"id":1,"state":1,"reward":0.2}})");
    claim->OnGetBtn();
    ASSERT_TRUE(FramesUntil([&] { return !claim->isOpen(); }));
    EXPECT_EQ(Sent("/b/receive/reward")[1], json::parse(R"({"userID":7,"id":1,"operateType":6})"));
    EXPECT_TRUE(first->isClicked);
    EXPECT_FALSE(first->btn->interactable);
    EXPECT_FALSE(first->top->activeSelf()) << "open";
    EXPECT_FLOAT_EQ(first->bottom->color.a, first->ColorAlpha);
    // The manager's login list has changed too, and that is what a window opened later builds its
    // boxes from.
    EXPECT_EQ(m->turnExtras[0].state, 1);
    EXPECT_EQ(m->gcLogin.sumCash, 0.3);
}

TEST_F(Abroad2TurnTableTest, BoxesListedBadlyAndATableOfNoSpins) {
    struct Row {
        const char* why;
        int spins, left;
        std::vector<BTurnTableExtra> extras;
        int shown;
        bool bar;
    } rows[] = {
        {"duplicate ids", 10, 10, {{2, 0, 0.1}, {2, 1, 0.1}, {5, 0, 0.1}}, 2, true},
        {"ids of none", 10, 10, {{0, 0, 0.1}, {-1, 0, 0.1}}, 0, true},
        {"more boxes than places", 10, 10, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}, 3, true},
        {"no spins at all", 0, 0, {{1, 0, 0.1}}, 1, false},
    };
    Abroad2Manager* m = StartTable(10, 10);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        // Written straight into the manager, because the window reads these values when it loads;
        // no new login is needed for each row.
        m->gcLogin.bMaxTurntableNum = r.spins;
        m->surplusTurntableNum = r.left;
        m->turnExtras = r.extras;
        auto w = Open();
        ASSERT_TRUE(w);
        int shown = 0;
        for (auto& b : w->boxes()) shown += b->gameObject()->activeSelf();
        // Equal ids count once, so 2, 2, 5 shows two boxes, and a fourth box finds no place.
        EXPECT_EQ(shown, r.shown);
        // With no spins there is nothing to divide by, so RefreshData hides the bar; the one
        // listed box is still shown.
        EXPECT_EQ(w->view()->slider->activeSelf(), r.bar);
        w->OnCloseBtn();
        // Gives the close time to finish, so that the next row opens a window that loads its own
        // boxes.
        Frames(20);
    }
}

}  // namespace
