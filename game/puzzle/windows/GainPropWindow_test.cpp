/*
 * Drives the prop window through its real buttons in the loaded main scene, with a fake server and
 * a fake ad adapter behind them. The fixture logs in first; OpenFor then empties one prop counter
 * and presses its HUD button, so the window opens by the same path as in play. The tests follow a
 * purchase or a video to its effects on counters, gold, tips, sounds and isAD.
 */
#include "game/puzzle/windows/GainPropWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/Screen.h"
#include "engine/Text.h"
#include "engine/input/TestInput.h"
#include "engine/render/FrameRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/frame/TipsManager.h"
#include "game/frame/UIManager.h"
#include "game/net/CGBase.h"
#include "game/net/messages/b/CGGamePass.h"
#include "game/puzzle/windows/GainPropData.h"
#include "game/puzzle/PropPanel.h"
#include "game/rewards/overseas/Abroad2Manager.h"
#include "tests/support/FakeAdAdapter.h"
#include "tests/support/FakeGameServer.h"
#include "tests/support/PuzzleTest.h"

using engine::input::TestInput;

namespace {

class GainPropWindowTest : public testsupport::PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        WriteSounds({"按钮", "get_coins"});
        LoadMain();
        Abroad2Manager* abroad = Abroad2Manager::Instance();
        abroad->StartServer({server.Url()});
        // Login needs an exchange with the server, so frames run until it is done; the tests start
        // from a logged-in state.
        ASSERT_TRUE(FramesUntil([abroad] { return abroad->isLoginSuccess; }));
        SetBoard({"0123"});
    }
    // The HUD button of `type` pressed with none left; the window once its
    // opening animation has ended.
    GainPropWindow* OpenFor(PrefsType type, int coins = 0, int serverGold = 0) {
        GameManager* g = game();
        // The two balances are separate on purpose. Local coins decide in InitView whether the
        // shop button is enabled; the server gold is what ShopButton compares with the price. Both
        // must be set before the press, because InitView runs as the window opens.
        g->SetCount(PrefsType::coinCount, coins);
        vesk::CGBase::SetPlayerGold(serverGold);
        g->SetCount(type, 0);
        PropPanel::Instance()->PropButton(type, 0);
        Frames(40);
        return dynamic_cast<GainPropWindow*>(UIManager::Instance()->GetWindow(WindowType::GainPropWindow));
    }
    bool Open() const { return UIManager::Instance()->IsShowing(WindowType::GainPropWindow); }
    std::string Tip() const {
        // The text counts only while a tip is playing, so an empty string means that no tip is up.
        TipsManager* t = TipsManager::Instance();
        return t && t->tipIsPlaying ? t->tips->text : "";
    }
    void Answer(bool result, int currentGold) {
        // Answer(true, 1000) yields {"currentGold":1000,"sumCash":0,"result":true}.
        server.Answer("/b/shop", engine::Concat(R"({"currentGold":)", currentGold, R"(,"sumCash":0,"result":)",
                                                result ? "true" : "false", "}"));
    }
    testsupport::FakeGameServer server;
};

// The shop number plus 3 is the PrefsType value, so 1 becomes randomCount and 4 coinAddCount. 0
// and 5 lie just outside the range and leave the default, coinCount.
TEST_F(GainPropWindowTest, DataNamesThePropByCounterOrByShopNumber) {
    struct {
        GainPropData data;
        PrefsType type;
    } cases[] = {{{PrefsType::popOneCount, 2000}, PrefsType::popOneCount},
                 {{1, 2000}, PrefsType::randomCount},
                 {{4, 2000}, PrefsType::coinAddCount},
                 {{0, 2000}, PrefsType::coinCount},
                 {{5, 2000}, PrefsType::coinCount}};
    for (auto& c : cases) {
        EXPECT_EQ(c.data.type, c.type) << int(c.type);
        EXPECT_EQ(c.data.coin, 2000);
    }
}

TEST_F(GainPropWindowTest, ShowsThePropItsPriceAndItsShopId) {
    struct {
        PrefsType type;
        const char* icon;
        const char* label;
        int id;
    } cases[] = {{PrefsType::randomCount, "Sprites1/prop_random", "Shuffle", 1},
                 {PrefsType::selectColorCount, "Sprites1/prop_selectColor", "Change Color", 2},
                 {PrefsType::popOneCount, "Sprites1/prop_popOne", "Hammer", 3},
                 {PrefsType::coinAddCount, "Sprites1/prop_coinAdd", "Double Score", 4}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Only local coins are given and the server gold is 0, yet the shop button must be
        // enabled: InitView judges it by coinCount() alone.
        GainPropWindow* w = OpenFor(c.type, 2000);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->type, c.type);
        EXPECT_EQ(w->count, 2000);
        EXPECT_EQ(w->id, c.id);
        ASSERT_TRUE(w->prop->sprite);
        EXPECT_EQ(w->prop->sprite->name, c.icon);
        EXPECT_EQ(w->hint->text, c.label);
        EXPECT_EQ(w->coin->text, "2000");
        EXPECT_TRUE(w->shop->interactable) << "2000 local coins cover the price";
        // The window is kept between uses, so it has to close before the next case opens it with
        // another prop; the checks then also show that InitView replaces the old icon, name and
        // id.
        w->CloseWindow();
        Frames(20);
    }
    // One coin below the price of 2000, the nearest value that must disable the button.
    GainPropWindow* w = OpenFor(PrefsType::randomCount, 1999);
    EXPECT_FALSE(w->shop->interactable);
}

TEST_F(GainPropWindowTest, TooLittleServerGoldShowsTheTipAndSendsNothing) {
    // 5000 local coins enable the button, while 1999 server gold falls one short of 2000, so the
    // press reaches the check in ShopButton and stops there.
    GainPropWindow* w = OpenFor(PrefsType::selectColorCount, 5000, 1999);
    ASSERT_TRUE(w && w->shop->interactable);
    EXPECT_TRUE(game()->isAD);
    ASSERT_TRUE(TestInput::Click(w->shop->gameObject()));
    EXPECT_EQ(Tip(), "Not enough gold");
    // Gives a request sent by mistake time to reach the server before the count is taken.
    Frames(5);
    EXPECT_EQ(server.Count("/b/shop"), 0);
    // The coin sound comes after the gold check, so a refused press must not play it.
    EXPECT_EQ(Played("get_coins"), 0);
    EXPECT_FALSE(Open());
    EXPECT_FALSE(game()->isAD) << "closing lets the end-of-level countdown run again";
    EXPECT_EQ(game()->selectColorCount(), 0);
}

TEST_F(GainPropWindowTest, TheShopAnswerGrantsOrRefuses) {
    // Both cases end at 1000 gold, down from the 3000 set locally, because the window takes over
    // the server's balance whether or not the purchase went through.
    struct {
        bool result;
        int count, gold;
        const char* tip;
    } cases[] = {{true, 1, 1000, ""}, {false, 0, 1000, "Not enough gold"}};  // the server's gold either way
    int sent = 0;
    for (auto c : cases) {
        SCOPED_TRACE(c.result);
        Frames(120);  // any earlier tip is gone
        GainPropWindow* w = OpenFor(PrefsType::popOneCount, 2000, 3000);
        Answer(c.result, 1000);
        ASSERT_TRUE(TestInput::Click(w->shop->gameObject()));
        TestInput::Click(w->shop->gameObject());  // a second tap before the answer asks for nothing
        EXPECT_TRUE(Open()) << "waits for the answer";
        // The sound count runs on across the cases, so this depends on their order: 1 after the
        // accepted purchase, 2 after the refused one. The ignored second tap adds nothing.
        EXPECT_EQ(Played("get_coins"), c.result ? 1 : 2);
        ASSERT_TRUE(FramesUntil([this] { return !Open(); }));
        // One request per case, despite two taps: buying_ holds the second one back until the
        // answer arrives.
        ASSERT_EQ(server.Count("/b/shop"), ++sent);
        EXPECT_EQ(server.Requests().back().path, "//b/shop");
        // popOneCount is the third prop counted from randomCount, so FindPropInfo gives shop id 3.
        EXPECT_EQ(server.Requests().back().body, R"({"userID":1,"shopId":3})");
        EXPECT_EQ(game()->popOneCount(), c.count);
        // An empty counter is drawn as "+", not as 0.
        EXPECT_EQ(PropPanel::Instance()->popOneCount->text, c.count ? "1" : "+");
        EXPECT_EQ(vesk::CGBase::GetPlayerGold(), c.gold);
        EXPECT_EQ(Tip(), c.tip);
        EXPECT_FALSE(game()->isAD);
    }
}

TEST_F(GainPropWindowTest, AFailedRequestIsLoggedAndTheWindowStays) {
    // 2500 server gold covers the price of 2000, so each press below gets past the local check and
    // sends a request.
    GainPropWindow* w = OpenFor(PrefsType::randomCount, 2000, 2500);
    // Someone else's failure is not this window's.
    server.Answer("/b/game/pass", "", 500);
    CGGamePass().SendBMessage(5000);
    // Waits until the other request has failed; only then does the absence of the window's own log
    // line prove that its error action belongs to its own request.
    ASSERT_TRUE(FramesUntil([this] { return Logged("Network Error GCGamePass"); }));
    EXPECT_FALSE(Logged("发送失败"));
    // The player is told: the network failed (or the server's own notice).
    const struct {
        const char* answer;
        const char* toast;
    } cases[] = {{"", "Network error. Please try again later."},
                 {"TIPS:try later", "try later"},
                 {"{\"currentGold\":", "Network error. Please try again later."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        server.Answer("/b/shop", c.answer, *c.answer ? 200 : 500);
        // Log lines pile up over the cases, so each one waits for exactly one more than before.
        const int before = CountLogged("发送失败");
        // From the second case on, this press works only because the failure before it cleared
        // buying_.
        ASSERT_TRUE(TestInput::Click(w->shop->gameObject()));
        ASSERT_TRUE(FramesUntil([&] { return CountLogged("发送失败") == before + 1; }));
        EXPECT_EQ(Tip(), c.toast);
        EXPECT_TRUE(Open());
        EXPECT_TRUE(game()->isAD);
        EXPECT_EQ(game()->randomCount(), 0);
        // The old toast has to go first, or the next case could read it as its own.
        ASSERT_TRUE(RunUntil([this] { return Tip().empty(); }, 3));
    }
    EXPECT_EQ(server.Count("/b/shop"), 3) << "each failure lets the player try again";
}

TEST_F(GainPropWindowTest, TheVideoGrantsOneOnlyWhenItWasShown) {
    GainPropWindow* w = OpenFor(PrefsType::coinAddCount);
    auto fake = testsupport::FakeAdAdapter::Install();
    // With no video at hand the window must stay open and grant nothing. The closing callback also
    // clears videoPending_; if it did not, the second press below would be ignored.
    fake->ready = false;
    ASSERT_TRUE(TestInput::Click(w->ad->gameObject()));
    EXPECT_EQ(Tip(), "No video available right now. Please try again later.");
    EXPECT_EQ(game()->coinAddCount(), 0);
    EXPECT_TRUE(Open());

    fake->ready = true;
    ASSERT_TRUE(TestInput::Click(w->ad->gameObject()));
    // No frames run between the click and these checks, so the fake adapter is expected to show
    // and reward the video within the click itself.
    EXPECT_EQ(fake->rewardShows, 1);
    EXPECT_EQ(game()->coinAddCount(), 1);
    EXPECT_EQ(PropPanel::Instance()->coinAddCount->text, "1");
    EXPECT_FALSE(Open());
    EXPECT_FALSE(game()->isAD);
}

// Drawn over the level: the video button green, the shop button orange.
// MORVELITH_SHOT_DIR keeps the picture for a look.
TEST_F(GainPropWindowTest, DrawsOverTheLevel) {
    // 2500 coins cover the price, so the shop button is drawn enabled when its colour is sampled.
    GainPropWindow* w = OpenFor(PrefsType::selectColorCount, 2500);
    ASSERT_TRUE(w);
    auto out = engine::render::FrameRenderer::CreateOffscreen(540, 960);
    ASSERT_TRUE(out);
    out->Render();
    if (const char* dir = std::getenv("MORVELITH_SHOT_DIR")) out->SavePng(std::string(dir) + "/GainPropWindow.png");
    // Reads the picture dx screen units to the side of an object's centre. Screen y grows upwards
    // and picture rows grow downwards, hence the flip: with a screen height of 960, y 200 becomes
    // 760 before scaling and the viewport offset.
    auto pixel = [&](engine::GameObject* go, float dx) {
        engine::Vector2 s = TestInput::ScreenCenterOf(go);
        const float x = out->viewportX() + (s.x + dx) * out->viewportScale();
        const float y = out->viewportY() + (float(engine::Screen::height) - s.y) * out->viewportScale();
        return out->PixelAt(int(x), int(y));
    };
    auto green = pixel(w->ad->gameObject(), -110);  // between the video mark and the label
    // Comparing channels by a margin, not with an exact colour, leaves room for shading in the
    // button's artwork.
    EXPECT_GT(green.g, green.r + 40);
    EXPECT_GT(green.g, green.b + 40);
    // Sampled 180 units right of the centre of the shop button.
    auto orange = pixel(w->shop->gameObject(), 180);
    EXPECT_GT(orange.r, orange.b + 80);
}

}  // namespace
