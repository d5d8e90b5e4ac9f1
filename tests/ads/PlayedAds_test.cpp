// The game played headless with the ad SDK stand-in behind the real ad
// layer (the shipped configuration's MAX network, the desktop host): every
// place that asks for a rewarded video, with the headless player watching
// it to the end, skipping it, or every show failing to display. A watched
// video grants exactly once; a skipped or failed one grants nothing and
// the game goes on. The banner shows over the level without covering the
// props.
#include <httplib.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/host/desktop/DesktopHost.h"
#include "engine/input/EventSystem.h"
#include "engine/input/TestInput.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/MaxSdk.h"
#include "engine/ui/Button.h"
#include "game/ads/AdManager.h"
#include "game/frame/GameUtils.h"
#include "game/frame/UIManager.h"
#include "game/puzzle/board/Cat.h"
#include "game/puzzle/windows/PassGiftBagWindow.h"
#include "game/puzzle/bot/PuzzleBot.h"
#include "game/rewards/overseas/Abroad2Manager.h"
#include "server/tests/support/ServerProcess.h"
#include "tests/support/PuzzleTest.h"
#include "tests/support/RecordingTracker.h"

namespace {

using engine::PlayerPrefs;
using engine::input::TestInput;
using engine::sdk::MaxSdk;
using morvelith::server::testing::ServerProcess;
using VeskGames::ad::AdManager;

enum class Viewer { Watch, Skip, Fail };

const char* const kRewarded = "AdOverlay/Rewarded";

class PlayedAdsTest : public testsupport::PuzzleTest, public ::testing::WithParamInterface<Viewer> {
protected:
    // The stored run's passed levels come from an earlier install: no pace
    // for the gifts of a player the server has only just met.
    static void SetUpTestSuite() {
        server = new ServerProcess({"--http", "--debug"}, [](nlohmann::json& r) { r["limits"]["minLevelSeconds"] = 0; });
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        PuzzleTest::SetUp();
        ASSERT_TRUE(engine::host::desktop::DesktopHost::Start("", ""));
        engine::sdk::MaxSdkSettings s;
        s.latencyMs = 100;
        s.countdownSeconds = 1;
        s.displayFailRate = GetParam() == Viewer::Fail ? 1 : 0;
        MaxSdk::Configure(s, 3, "the test");
        MaxSdk::SetViewer(GetParam() == Viewer::Skip ? MaxSdk::Viewer::Skip : MaxSdk::Viewer::Watch);
    }
    void TearDown() override {
        PuzzleTest::TearDown();
        engine::host::desktop::DesktopHost::Stop();
    }
    bool watched() const { return GetParam() == Viewer::Watch; }

    // The main scene, with a rewarded video loaded.
    GameManager* Load(int level = 0, int score = 0, int giftLevel = 100) {
        GameManager* g = level ? LoadStoredRun(level, score, giftLevel) : LoadMain();
        tracker = testsupport::RecordingTracker::Install();
        EXPECT_TRUE(RunUntil([] { return AdManager::Instance()->isRewardReady(); }, 5));
        return g;
    }
    // Clicks `path` once it shows and takes clicks.
    void Tap(const std::string& path) {
        SCOPED_TRACE(path);
        engine::GameObject* go = nullptr;
        ASSERT_TRUE(RunUntil(
            [&] {
                go = engine::GameObject::Find(path);
                if (!go || !go->activeInHierarchy()) return false;
                auto* b = go->GetComponent<engine::ui::Button>();
                return !b || b->IsInteractable();
            },
            10));
        Frames(36, 1.0f / 60);  // an opening window finishes growing
        ASSERT_TRUE(TestInput::Click(go));
    }
    // The `nth` video asked for plays out as the viewer has it, and is gone.
    void VideoPlaysOut(int nth = 1) {
        const bool shows = GetParam() != Viewer::Fail;
        EXPECT_EQ(RunUntil([] { return Active(kRewarded); }, 2), shows);
        ASSERT_TRUE(RunUntil([] { return !Active(kRewarded) && !AdManager::Instance()->isShowReward; }, 5));
        Frames(50, 0.02f);  // anything granted twice would be by now
        EXPECT_EQ(tracker->Count("RewardVideo_ReqeustShow"), nth);
        EXPECT_EQ(tracker->Count("Max_RewardedVideo_Show"), shows ? nth : 0);
    }
    // A request of this device's player straight to the server; its reply.
    static nlohmann::json ServerPost(const std::string& path, nlohmann::json body) {
        httplib::Client c(server->Host(), server->Port());
        httplib::Headers h = {{"deviceudid", VeskGames::Utils::GameUtils::GetUDID()}, {"gamePackage", "t"}};
        body["userID"] = vesk::CGBase::UserId();
        auto r = c.Post(path, h, body.dump(), "application/json");
        return r ? nlohmann::json::parse(r->body, nullptr, false) : nlohmann::json();
    }
    static int ServerGold() { return ServerPost("/login/v2", {}).value("currentGold", -1); }
    static bool Active(const std::string& path) {
        engine::GameObject* go = engine::GameObject::Find(path);
        return go && go->activeInHierarchy();
    }
    // A move on the board, once nothing is left over it.
    void Move() {
        ASSERT_TRUE(RunUntil([this] { return game()->IsBoardIdle(); }, 15));
        StarsShow* board = game()->starsShow.get();
        const int p = PuzzleBot::ChooseMove(board->catPosition);
        ASSERT_GE(p, 0);
        engine::GameObject* tile = board->TileAt(p)->gameObject();
        ASSERT_TRUE(RunUntil([&] { return TestInput::HitAt(tile) == tile; }, 5));
        const int before = game()->score();
        TestInput::ClickAt(TestInput::ScreenCenterOf(tile));
        ASSERT_TRUE(RunUntil([&] { return game()->score() > before; }, 10));
    }

    static inline ServerProcess* server = nullptr;
    std::shared_ptr<testsupport::RecordingTracker> tracker;
};

TEST_P(PlayedAdsTest, NewGameFromTheContinueWindow) {
    GameManager* g = Load(6, 7000);
    Tap("Canvas/StartPanel/play");
    Tap("Window/ContinueWindow/Content/newGame");
    VideoPlaysOut();
    EXPECT_EQ(g->isPlaying, watched());
    EXPECT_EQ(g->level(), watched() ? 1 : 6);
    EXPECT_EQ(GameData::ReadRecords().list.size(), watched() ? 1u : 0u) << "the run put aside once";
    if (watched()) return;
    // Nothing granted: the stored run is still there to go on with.
    Tap("Canvas/StartPanel/play");
    Tap("Window/ContinueWindow/Content/continue");
    EXPECT_TRUE(g->isPlaying);
    EXPECT_EQ(g->level(), 6);
}

TEST_P(PlayedAdsTest, ResumingASavedRun) {
    SaveRuns({{4, 3000, 0}});
    GameManager* g = Load();
    const int level = g->level();
    Tap("Canvas/StartPanel/record");
    engine::GameObject* view = engine::GameObject::Find("Window/RecordsWindow/Content/viewport/view");
    ASSERT_TRUE(view && view->transform()->childCount() == 1);
    const std::string row = "Window/RecordsWindow/Content/viewport/view/" +
                            view->transform()->GetChild(0)->gameObject()->name;
    Tap(row + "/ad");
    VideoPlaysOut();
    EXPECT_EQ(g->isPlaying, watched());
    EXPECT_EQ(g->level(), watched() ? 4 : level);
    EXPECT_EQ(GameData::ReadRecords().list.size(), watched() ? 0u : 1u);
    if (watched()) {
        EXPECT_EQ(g->score(), 3000);
        return;
    }
    // The run is still listed and a new game starts as ever.
    Tap("Canvas/StartPanel/record");
    ASSERT_TRUE(RunUntil([] { return Active("Window/RecordsWindow"); }, 2));
    EXPECT_TRUE(RunUntil(
        [&] {
            view = engine::GameObject::Find("Window/RecordsWindow/Content/viewport/view");
            return view && view->transform()->childCount() == 1;
        },
        2));
    Tap("Window/RecordsWindow/Content/close");
    Tap("Canvas/StartPanel/play");
    EXPECT_TRUE(RunUntil([&] { return g->isPlaying; }, 5));
}

// The gain-prop window's video grants the prop, which then works like any.
TEST_P(PlayedAdsTest, TheGainPropWindowsVideoGrantsTheProp) {
    GameManager* g = Load();
    ASSERT_TRUE(StartAndShowBoard());
    g->SetCount(PrefsType::randomCount, 0);
    Tap("Canvas/PropPanel/frame/props/random");
    Tap("Window/GainPropWindow/Content/ad");
    VideoPlaysOut();
    EXPECT_EQ(g->randomCount(), watched() ? 1 : 0);
    EXPECT_EQ(PlayerPrefs::GetInt("randomCount"), watched() ? 1 : 0);
    EXPECT_EQ(UIManager::Instance()->IsShowing(WindowType::GainPropWindow), !watched());
    if (watched()) {
        // The video prop: one shuffle.
        ASSERT_TRUE(RunUntil([&] { return g->IsBoardIdle(); }, 5));
        Tap("Canvas/PropPanel/frame/props/random");
        EXPECT_EQ(g->randomCount(), 0);
    } else {
        // Not paid: the button works again, a second press a second video.
        Tap("Window/GainPropWindow/Content/ad");
        VideoPlaysOut(2);
        EXPECT_EQ(g->randomCount(), 0);
        Tap("Window/GainPropWindow/Content/close");
    }
    Move();  // and the level goes on
}

// The pass gift: the video first, the claim to the server when it closes
// with its reward. A video that did not pay claims nothing and leaves the
// button working; a gift the server paid before (an earlier run's claim)
// moves the gift level on instead of sticking.
TEST_P(PlayedAdsTest, ThePassGiftIsClaimedWhenItsVideoCloses) {
    GameManager* g = Load(3, 5000, 1);
    Abroad2Manager* abroad = Abroad2Manager::Instance();
    abroad->StartServer({server->BaseUrl()});
    ASSERT_TRUE(FramesUntil([abroad] { return abroad->isLoginSuccess; }, 10, 0.02f)) << server->Log();
    g->isInit = true;
    const int goldBefore = ServerGold();
    g->ContinueGame();
    const char* const claim = "Window/PassGiftBagWindow/Content/top/claim";
    Tap(claim);
    VideoPlaysOut();
    // The claim's answer comes in real time.
    ASSERT_TRUE(FramesUntil([&] { return !watched() || g->giftLevel() == 2; }, 10, 0.02f)) << server->Log();
    EXPECT_EQ(g->giftLevel(), watched() ? 2 : 1);
    EXPECT_EQ(PlayerPrefs::GetInt("giftLevel"), watched() ? 2 : 1);
    EXPECT_EQ(ServerGold() > goldBefore, watched()) << "paid only for a watched video";
    auto* gift = dynamic_cast<PassGiftBagWindow*>(UIManager::Instance()->GetWindow(WindowType::PassGiftBagWindow));
    ASSERT_TRUE(gift);
    ASSERT_TRUE(RunUntil([&] { return !gift->claiming(); }, 5));
    if (!watched()) {
        Tap(claim);
        VideoPlaysOut(2);
        EXPECT_EQ(g->giftLevel(), 1);
        Tap("Window/PassGiftBagWindow/Content/close");
        Move();
        return;
    }
    // The second gift (two passed levels), paid on the server meanwhile.
    ServerPost("/b/receive/reward", {{"operateType", 2}, {"id", 2}});
    const int goldPaid = ServerGold();
    Tap(claim);
    VideoPlaysOut(2);
    ASSERT_TRUE(FramesUntil([&] { return g->giftLevel() == 3; }, 10, 0.02f)) << server->Log();
    EXPECT_EQ(ServerGold(), goldPaid) << "nothing paid twice";
    EXPECT_TRUE(RunUntil([] { return !UIManager::Instance()->IsShowing(WindowType::PassGiftBagWindow); }, 2));
    Move();
}

INSTANTIATE_TEST_SUITE_P(Viewers, PlayedAdsTest, ::testing::Values(Viewer::Watch, Viewer::Skip, Viewer::Fail),
                         [](const ::testing::TestParamInfo<Viewer>& info) {
                             switch (info.param) {
                                 case Viewer::Watch: return std::string("Watch");
                                 case Viewer::Skip: return std::string("Skip");
                                 default: return std::string("Fail");
                             }
                         });

// The banner shows at the bottom of a level; every prop button stays
// clear of it and takes a tap at its lowest edge.
class BannerLayoutTest : public testsupport::PuzzleTest {};

TEST_F(BannerLayoutTest, TheBannerLeavesThePropsWithinReach) {
    ASSERT_TRUE(engine::host::desktop::DesktopHost::Start("", ""));
    LoadMain();
    ASSERT_TRUE(StartAndShowBoard());
    ASSERT_TRUE(RunUntil([] { return engine::GameObject::Find("AdOverlay/Banner/ad") &&
                                     engine::GameObject::Find("AdOverlay/Banner/ad")->activeInHierarchy(); },
                         5));
    engine::GameObject* banner = engine::GameObject::Find("AdOverlay/Banner/ad");
    const float bannerTop = TestInput::ScreenCenterOf(banner).y + banner->transform()->rectSize().y / 2;
    EXPECT_NEAR(bannerTop, 150, 1) << "50 points at density 3";
    const char* props[] = {"random", "selectColor", "popOne", "coinAdd"};
    for (const char* prop : props) {
        SCOPED_TRACE(prop);
        engine::GameObject* b = engine::GameObject::Find(std::string("Canvas/PropPanel/frame/props/") + prop);
        ASSERT_TRUE(b);
        engine::Vector2 centre = TestInput::ScreenCenterOf(b);
        const float half = b->transform()->rectSize().y * b->transform()->lossyScale().y / 2;
        EXPECT_GT(centre.y - half, bannerTop) << "the button's lowest edge is above the banner";
        engine::GameObject* hit = engine::input::EventSystem::RaycastTop({centre.x, centre.y - half + 4});
        ASSERT_TRUE(hit);
        EXPECT_TRUE(hit->transform()->IsChildOf(b->transform())) << "a tap at its lowest edge reaches the prop, not "
                                                                 << hit->transform()->Path();
    }
    engine::host::desktop::DesktopHost::Stop();
}

}  // namespace
