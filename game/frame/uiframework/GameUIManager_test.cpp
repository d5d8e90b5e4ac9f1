#include "game/frame/uiframework/GameUIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/SceneManager.h"
#include "engine/tween/DOTween.h"
#include "engine/input/TestInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "game/frame/BackKey.h"
#include "game/frame/uiframework/AutoOpenWindow.h"
#include "game/frame/uiframework/MaskScreenManager.h"
#include "game/frame/uiframework/ResourcesMgr.h"
#include "game/frame/uiframework/WindowRegistry.h"
#include "tests/support/UiTestSupport.h"

namespace uiframeworktest {

using namespace vesk::uiframework;

// What the test windows did, in order ("WinA load", "WinA close", ...).
inline std::vector<std::string> journal;

struct Note : UIOpenWindowParameterBase {
    std::string text;
};

// Records what the framework does to it.
class ProbeWindow : public WindowBase {
public:
    using WindowBase::WindowBase;

    void OnLoadSuccess() override {
        WindowBase::OnLoadSuccess();
        foundAtLoad = GameUIManager::GetInstance()->GetUI(typeid(*this)) != nullptr;
        auto* canvas = mCtrlBase ? mCtrlBase->ctrlCanvas.get() : nullptr;
        orderAtLoad = canvas ? canvas->sortingOrder : -1;
        journal.push_back(mStrUIName + " load");
    }
    void RefreshData() override {
        ++refreshes;
        journal.push_back(mStrUIName + " refresh");
    }
    void OnClose() override {
        WindowBase::OnClose();
        ++closes;
        journal.push_back(mStrUIName + " close");
    }

    bool foundAtLoad = true;
    int orderAtLoad = -1;
    int refreshes = 0;
    int closes = 0;
};

class WinA : public ProbeWindow {
    using ProbeWindow::ProbeWindow;
};
class WinB : public ProbeWindow {
    using ProbeWindow::ProbeWindow;
};
class WinC : public ProbeWindow {
    using ProbeWindow::ProbeWindow;
};

// A claim window's close path: refused while a claim runs, and it tells
// the others it closed (as a claim window raises its close event).
class GuardedWindow : public ProbeWindow {
public:
    bool OnBackKey() override { return OnCloseBtn(); }
    bool OnCloseBtn() {
        if (!canNext) return true;
        journal.push_back("closeRewardEvent");
        GameUIManager::GetInstance()->CloseUI<GuardedWindow>();
        return true;
    }
    static inline bool canNext = true;
};

// Always on screen and no dialog: the back key passes it by.
class OverlayWindow : public ProbeWindow {
public:
    bool OnBackKey() override { return false; }
};

UIFRAMEWORK_REGISTER_WINDOW(WinA);
UIFRAMEWORK_REGISTER_WINDOW(WinB);
UIFRAMEWORK_REGISTER_WINDOW(WinC);
UIFRAMEWORK_REGISTER_WINDOW(GuardedWindow);
UIFRAMEWORK_REGISTER_WINDOW(OverlayWindow);

// A view of the test windows' shape: a full-screen root with the
// controller, a 600 x 400 content panel and a close button in it.
struct ViewShape {
    nlohmann::json ctrl = nlohmann::json::object();  // controller fields; null: no controller
    bool content = true;
};

std::string ViewJson(const std::string& name, const ViewShape& shape) {
    nlohmann::json root = {{"name", name}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}};
    root["components"] = nlohmann::json::array();
    if (!shape.ctrl.is_null()) {
        nlohmann::json c = shape.ctrl;
        c["type"] = "vesk.uiframework.UICtrlBase";
        root["components"].push_back(c);
    }
    if (shape.content)
        root["children"] = {{{"name", "Content"},
                             {"size", {600, 400}},
                             {"components", {{{"type", "Image"}}}},
                             {"children",
                              {{{"name", "Close"},
                                {"pos", {0, -120}},
                                {"size", {120, 80}},
                                {"components", {{{"type", "Image"}}, {{"type", "Button"}}}}}}}}};
    return root.dump();
}

class GameUIManagerTest : public engine::ui::testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        journal.clear();
        GuardedWindow::canNext = true;
        ResourcesMgr::GetInstance()->SetLoadExtraPath("UI/");
        ui = GameUIManager::GetInstance();
    }

    void WriteView(const std::string& name, const ViewShape& shape = {}) {
        WriteResource("UI/" + name + ".prefab", ViewJson(name, shape));
    }
    static ViewShape Priority(EWindowPriority p) {
        ViewShape s;
        s.ctrl["WindowPriority"] = int(p);
        return s;
    }
    engine::Transform* Root() { return ui->GetUIRootTransform(); }
    std::vector<std::string> ViewNames() {
        std::vector<std::string> names;
        for (int i = 0; i < Root()->childCount(); ++i) names.push_back(Root()->GetChild(i)->gameObject()->name);
        return names;
    }
    static engine::GameObject* Content(const std::shared_ptr<WindowBase>& w) {
        return w->mPanelRoot->transform()->Find("Content")->gameObject();
    }
    // What a click at the centre of a window's content would reach.
    static engine::GameObject* TopAtCentre(const std::shared_ptr<WindowBase>& any) {
        return engine::input::TestInput::HitAt(Content(any));
    }

    GameUIManager* ui = nullptr;
};

// Opening order and priority decide what is on top: a view of higher
// priority draws above whatever opened later, and within a priority the
// later opening draws above.
TEST_F(GameUIManagerTest, OpensOneWindowPerClassAndLayersByPriorityThenOpeningOrder) {
    WriteView("WinA", Priority(EWindowPriority::UILayer20));
    WriteView("WinB", Priority(EWindowPriority::UILayer20));
    WriteView("WinC", Priority(EWindowPriority::UILayer30));

    auto c = ui->OpenUI<WinC>();
    auto a = ui->OpenUI<WinA>();
    ASSERT_TRUE(a && c);
    EXPECT_EQ(ui->OpenUI<WinA>(), a) << "one window per class";
    auto b = ui->OpenUI<WinB>();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->mOpenOrder, a->mOpenOrder + 2) << "the second OpenUI of A still counts";
    EXPECT_EQ(a->mCtrlBase->ctrlCanvas->sortingLayer, 15);
    EXPECT_EQ(c->mCtrlBase->ctrlCanvas->sortingLayer, 20);
    EXPECT_EQ(a->mCtrlBase->ctrlCanvas->sortingOrder, a->mOpenOrder);

    EXPECT_EQ(ViewNames(), (std::vector<std::string>{"WinA", "WinB", "WinC"})) << "drawing order, no \"(Clone)\"";
    EXPECT_EQ(TopAtCentre(a), Content(c)) << "UILayer30 (20) above UILayer20 (15) though opened first";
    ASSERT_TRUE(ui->CloseUI<WinC>());
    Frames(1);
    EXPECT_EQ(TopAtCentre(a), Content(b));
    EXPECT_EQ(ui->GetUI<WinA>(), a);
    EXPECT_EQ(a->mPanelRoot->transform()->parent(), Root());

    // Inside OnLoadSuccess the window was not open yet, its order still 0;
    // its data was filled once, after the load.
    EXPECT_FALSE(a->foundAtLoad);
    EXPECT_EQ(a->orderAtLoad, 0);
    EXPECT_EQ(a->refreshes, 1);
    EXPECT_EQ(journal[0], "WinC load");
    EXPECT_EQ(journal[1], "WinC refresh");
}

TEST_F(GameUIManagerTest, OpeningPassesTheParameterAndOpensByClassName) {
    WriteView("WinA");
    auto note = std::make_shared<Note>();
    note->text = "hello";
    auto a = ui->OpenUI<WinA>(note);
    ASSERT_TRUE(a);
    ASSERT_NE(a->OpenParam<Note>(), nullptr);
    EXPECT_EQ(a->OpenParam<Note>()->text, "hello");
    ui->CloseUI<WinA>();

    auto byName = ui->OpenUI("WinA");
    ASSERT_TRUE(byName);
    EXPECT_NE(byName, a) << "a new object at every opening";
    EXPECT_EQ(byName->mOpenParam, nullptr);
    EXPECT_EQ(ui->OpenUI("NoSuchWindow"), nullptr);
    EXPECT_TRUE(Logged("GameUIManager: no window class \"NoSuchWindow\""));
}

// Registered callbacks run from the last added to the first, each once; the
// window's own close action runs first, inside its close.
TEST_F(GameUIManagerTest, CallbacksRunLastFirstAndOnlyForARealClose) {
    struct Listener {
        void Closed() { journal.push_back("listener closed"); }
    } listener;
    WriteView("WinA");
    EXPECT_FALSE(ui->CloseUI<WinA>());
    EXPECT_FALSE(ui->CloseUI<WindowBase>());

    GameUIManager::OpenAction open1 = [](WindowBase*) { journal.push_back("open 1"); };
    ui->AddOpenAction(open1);
    ui->AddOpenAction([](WindowBase* w) { journal.push_back("open 2 " + w->mStrUIName); });
    ui->AddOpenAction(open1);  // already there
    GameUIManager::CloseActionNoArg plain1 = [] { journal.push_back("closed 1"); };
    ui->AddCloseAction(plain1);
    ui->AddCloseAction([] { journal.push_back("closed 2"); });
    ui->AddCloseAction({&listener, &Listener::Closed});
    ui->AddCloseAction([](WindowBase* w) { journal.push_back("closed window " + w->mStrUIName); });
    ui->RemoveCloseAction({&listener, &Listener::Closed});  // built anew: the same callback

    auto a = ui->OpenUI<WinA>();
    ASSERT_TRUE(a);
    a->AddCloseAction([] { journal.push_back("own action"); });
    journal.clear();
    EXPECT_FALSE(ui->CloseUI<WinB>()) << "not open: no callback";
    ASSERT_TRUE(ui->CloseUI<WinA>());
    EXPECT_EQ(journal, (std::vector<std::string>{"own action", "WinA close", "closed 2", "closed 1",
                                                 "closed window WinA"}));

    journal.clear();
    ui->RemoveOpenAction(open1);
    ui->OpenUI<WinA>();
    EXPECT_EQ(journal, (std::vector<std::string>{"WinA load", "WinA refresh", "open 2 WinA"}));
}

// Views that are missing or malformed, and closes that re-enter: each row
// opens, closes as given, and must leave one close, no window and no view.
enum class CloseBy { BackKey, CloseUI, CloseAll, CloseInsideItsCloseAction };

struct FaultRow {
    const char* name;
    bool writeTemplate;
    ViewShape shape;
    CloseBy close;
    bool opens;
};

void PrintTo(const FaultRow& row, std::ostream* os) { *os << row.name; }

class FaultTest : public GameUIManagerTest, public ::testing::WithParamInterface<FaultRow> {};

TEST_P(FaultTest, ClosesOnceAndLeavesNothingBehind) {
    const FaultRow& row = GetParam();
    if (row.writeTemplate) WriteView("WinA", row.shape);
    int opened = 0, managerCloses = 0, ownActions = 0;
    ui->AddOpenAction([&](WindowBase*) { ++opened; });
    ui->AddCloseAction([&] { ++managerCloses; });

    auto a = ui->OpenUI<WinA>();
    if (!row.opens) {
        // The caller copes with null: nothing registered, no callback ran.
        EXPECT_EQ(a, nullptr);
        EXPECT_TRUE(Logged("ResourcesMgr: no template \"WinA\" under UI/"));
        EXPECT_EQ(ui->GetUI<WinA>(), nullptr);
        EXPECT_TRUE(GameUIManager::mTypeScreens.empty());
        EXPECT_EQ(opened, 0);
        EXPECT_FALSE(GameUIManager::HandleBackKey());
        EXPECT_FALSE(ui->CloseUI<WinA>());
        return;
    }
    ASSERT_TRUE(a);
    EXPECT_EQ(opened, 1);
    a->AddCloseAction([&, w = a.get()] {
        ++ownActions;
        if (row.close == CloseBy::CloseInsideItsCloseAction) {
            EXPECT_FALSE(ui->CloseUI<WinA>());
            EXPECT_FALSE(w->CloseSelf());
        }
    });
    switch (row.close) {
        case CloseBy::BackKey: EXPECT_TRUE(GameUIManager::HandleBackKey()); break;
        case CloseBy::CloseAll: ui->CloseAllUI(); break;
        case CloseBy::CloseUI:
        case CloseBy::CloseInsideItsCloseAction: EXPECT_TRUE(ui->CloseUI<WinA>()); break;
    }
    EXPECT_EQ(a->closes, 1);
    EXPECT_EQ(ownActions, 1);
    EXPECT_EQ(managerCloses, row.close == CloseBy::CloseAll ? 0 : 1) << "CloseAllUI runs no close callback";
    EXPECT_FALSE(a->isOpen());
    EXPECT_EQ(ui->GetUI<WinA>(), nullptr);
    EXPECT_FALSE(GameUIManager::HandleBackKey());
    Frames(30);  // past any close animation
    EXPECT_EQ(Root()->childCount(), 0);
    EXPECT_FALSE(a->mPanelRoot);
}

ViewShape ScaleBoth() {
    ViewShape s;
    s.ctrl = {{"WindowOpenAnim", 1}, {"WindowCloseAnim", 1}, {"OpenAnimTime", 0.1}, {"CloseAnimTime", 0.1}};
    return s;
}
ViewShape NoController() {
    ViewShape s;
    s.ctrl = nullptr;
    return s;
}
ViewShape NoFirstChild() {
    ViewShape s = ScaleBoth();
    s.ctrl["m_UseMask"] = true;
    s.content = false;
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FaultTest,
    ::testing::Values(FaultRow{"MissingTemplate", false, {}, CloseBy::CloseUI, false},
                      FaultRow{"PlainByBackKey", true, {}, CloseBy::BackKey, true},
                      FaultRow{"AnimatedByCloseAll", true, ScaleBoth(), CloseBy::CloseAll, true},
                      FaultRow{"CloseUIInsideItsCloseAction", true, ScaleBoth(), CloseBy::CloseInsideItsCloseAction,
                               true},
                      FaultRow{"ViewWithoutController", true, NoController(), CloseBy::BackKey, true},
                      FaultRow{"ViewWithoutFirstChild", true, NoFirstChild(), CloseBy::CloseUI, true}),
    [](const ::testing::TestParamInfo<FaultRow>& info) { return std::string(info.param.name); });

// The Scale animations: in with an overshoot, out to nothing; a window
// reopened while its old view still shrinks gets a fresh view, and the
// shrinking one takes no clicks.
TEST_F(GameUIManagerTest, ScaleAnimationsAndAFreshViewWhileTheOldOneShrinks) {
    ViewShape shape;
    shape.ctrl = {{"WindowOpenAnim", 1}, {"WindowCloseAnim", 1}, {"OpenAnimTime", 0.25}, {"CloseAnimTime", 0.25}};
    WriteView("WinA", shape);
    auto a = ui->OpenUI<WinA>();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->mAnimRoot->localScale.x, 0);
    float peak = 0;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        peak = std::max(peak, a->mAnimRoot->localScale.x);
    }
    EXPECT_GT(peak, 1.01f) << "ease-out-back overshoots";
    EXPECT_FLOAT_EQ(a->mAnimRoot->localScale.x, 1);

    // The window lives as long as its view: a per-frame action of the view
    // calls into it while it shrinks, with nobody else holding it.
    int ticks = 0;
    a->mCtrlBase->AddUpdateAction([w = a.get(), &ticks] { ticks += w->closes; });
    engine::Ref<engine::GameObject> oldView = a->mPanelRoot;
    engine::GameObject* oldContent = Content(a);
    std::weak_ptr<WinA> closing = a;
    a.reset();
    ASSERT_TRUE(ui->CloseUI<WinA>());
    Frames(3);
    ASSERT_TRUE(oldView) << "shrinking";
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(closing.expired());
    EXPECT_NE(engine::input::TestInput::HitAt(oldContent), oldContent) << "a closing view takes no clicks";

    auto again = ui->OpenUI<WinA>();
    ASSERT_TRUE(again);
    EXPECT_NE(again->mPanelRoot.get(), oldView.get());
    EXPECT_EQ(Root()->childCount(), 2) << "the old view still shrinks";
    Frames(20);
    EXPECT_FALSE(oldView);
    EXPECT_TRUE(closing.expired()) << "and goes with it";
    EXPECT_EQ(Root()->childCount(), 1);
    EXPECT_EQ(ui->GetUI<WinA>(), again);

    // Closed while still coming in: it goes out once. Its content's tween
    // stopped by the window's own clean-up: the view still goes in time.
    ASSERT_TRUE(ui->CloseUI<WinA>());
    auto third = ui->OpenUI<WinA>();
    Frames(2);
    ASSERT_TRUE(ui->CloseUI<WinA>());
    engine::DOKill(third->mAnimRoot.get());
    Frames(20);
    EXPECT_EQ(Root()->childCount(), 0);
    EXPECT_EQ(third->closes, 1);
}

// The mask draws behind the content, dims the screen, keeps clicks from what
// lies below, and its click reaches only the window's mask action.
TEST_F(GameUIManagerTest, MaskIsTheFirstChildAndItsClickReachesOnlyTheMaskAction) {
    engine::GameObject* below = MakeCanvas("Puzzle");
    engine::ui::Image* belowImage = MakeImage("Button", below, {0, 700}, {300, 200});
    auto* belowButton = belowImage->gameObject()->AddComponent<engine::ui::Button>();
    int belowClicks = 0;
    belowButton->onClick.AddListener([&] { ++belowClicks; });

    ViewShape shape;
    shape.ctrl = {{"m_UseMask", true}, {"m_MaskAlpha", 0.6}};
    WriteView("WinA", shape);
    auto a = ui->OpenUI<WinA>();
    ASSERT_TRUE(a);
    engine::Transform* first = a->mPanelRoot->transform()->GetChild(0);
    EXPECT_EQ(first->gameObject()->name, MaskScreenManager::kMaskName);
    EXPECT_EQ(a->mAnimRoot->gameObject()->name, "Content") << "the animations scale the content, not the mask";
    auto* image = first->gameObject()->GetComponent<engine::ui::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->color, engine::Color(0, 0, 0, 0.6f));

    // Clicked before any action is set: nothing happens.
    engine::input::TestInput::Click(belowImage->gameObject());
    Frames(1);
    int maskClicks = 0;
    a->AddMaskClickAction([&] { ++maskClicks; });
    EXPECT_EQ(engine::input::TestInput::HitAt(belowImage->gameObject()), first->gameObject());
    engine::input::TestInput::Click(belowImage->gameObject());
    Frames(1);
    EXPECT_EQ(maskClicks, 1);
    EXPECT_EQ(belowClicks, 0);
    EXPECT_TRUE(a->isOpen()) << "the mask's click does not close by itself";
    engine::input::TestInput::Click(Content(a));
    Frames(1);
    EXPECT_EQ(maskClicks, 1) << "a click on the content is not a mask click";
}

TEST_F(GameUIManagerTest, QueuedWindowsOpenOneAtATimeAsWindowsClose) {
    WriteView("WinA");
    WriteView("WinB");
    auto note = std::make_shared<Note>();
    note->text = "queued";
    auto a = AutoOpenWindow::Add<WinA>();
    auto b = AutoOpenWindow::Add<WinB>(note);

    ui->ExecuteAutoOpenWindow();  // nothing queued
    ui->AddAutoOpenWindow({a, b, a}, false);
    EXPECT_EQ(ui->autoWindowDic.size(), 2u) << "an entry is queued once";
    EXPECT_TRUE(GameUIManager::mTypeScreens.empty());
    ui->AddAutoOpenWindow({}, true);
    ASSERT_TRUE(ui->GetUI<WinA>());
    EXPECT_FALSE(ui->GetUI<WinB>());

    ui->CloseUI<WinA>();
    auto openB = ui->GetUI<WinB>();
    ASSERT_TRUE(openB) << "closing A opened the next one";
    ASSERT_NE(openB->OpenParam<Note>(), nullptr);
    EXPECT_EQ(openB->OpenParam<Note>()->text, "queued");
    EXPECT_TRUE(ui->autoWindowDic.empty());

    // CloseAllUI closes without opening what waits; RefreshAllData reaches
    // every open window.
    ui->OpenUI<WinA>();
    ui->AddAutoOpenWindow({AutoOpenWindow::Add<WinC>()}, false);
    ui->RefreshAllData();
    EXPECT_EQ(ui->GetUI<WinA>()->refreshes, 2);
    EXPECT_EQ(openB->refreshes, 2);
    ui->CloseAllUI();
    EXPECT_TRUE(GameUIManager::mTypeScreens.empty());
    EXPECT_EQ(ui->autoWindowDic.size(), 1u);
}

// The back key goes to the top window first and through its own close
// path: a guard may refuse it (the key is still taken), an overlay lets it
// pass, a hidden window is skipped, and with none left it is not taken.
TEST_F(GameUIManagerTest, BackKeyClosesTheTopWindowThroughItsOwnPath) {
    WriteView("OverlayWindow", Priority(EWindowPriority::UILayer80));
    WriteView("GuardedWindow", Priority(EWindowPriority::UILayer30));
    WriteView("WinA", Priority(EWindowPriority::UILayer20));
    WriteView("WinB", Priority(EWindowPriority::UILayer20));
    EXPECT_FALSE(GameUIManager::HandleBackKey());
    ui->OpenUI<OverlayWindow>();
    ui->OpenUI<GuardedWindow>();
    ui->OpenUI<WinA>();

    GuardedWindow::canNext = false;
    EXPECT_TRUE(GameUIManager::HandleBackKey());
    EXPECT_TRUE(ui->GetUI<GuardedWindow>()) << "refused while a claim runs";
    GuardedWindow::canNext = true;
    journal.clear();
    EXPECT_TRUE(GameUIManager::HandleBackKey());
    EXPECT_FALSE(ui->GetUI<GuardedWindow>());
    EXPECT_EQ(journal.front(), "closeRewardEvent");

    auto b = ui->OpenUI<WinB>();
    b->mCtrlBase->ctrlCanvas->set_enabled(false);  // hidden by its window
    EXPECT_TRUE(GameUIManager::HandleBackKey());
    EXPECT_FALSE(ui->GetUI<WinA>()) << "the hidden B was skipped";
    EXPECT_FALSE(GameUIManager::HandleBackKey()) << "only the overlay is left";
    EXPECT_TRUE(ui->GetUI<OverlayWindow>());
    EXPECT_TRUE(ui->GetUI<WinB>());

    ui->OpenUI<WinB>();  // shows it again
    EXPECT_TRUE(b->mCtrlBase->ctrlCanvas->enabled());
    EXPECT_TRUE(GameUIManager::HandleBackKey());
    EXPECT_FALSE(ui->GetUI<WinB>());
}

// In the back-key chain the reward windows come before the puzzle's: while
// one is open a press closes it and goes no further.
TEST_F(GameUIManagerTest, TheBackKeyChainAsksTheRewardWindowsBeforeThePuzzles) {
    WriteView("WinA", Priority(EWindowPriority::UILayer20));
    int puzzleWindowPresses = 0;
    BackKey::Hook puzzle(BackKey::kPuzzleWindows, [&] { ++puzzleWindowPresses; return true; });
    ui->OpenUI<WinA>();
    EXPECT_TRUE(BackKey::Press());
    EXPECT_FALSE(ui->GetUI<WinA>());
    EXPECT_EQ(puzzleWindowPresses, 0);
    EXPECT_TRUE(BackKey::Press());
    EXPECT_EQ(puzzleWindowPresses, 1);
}

// The manager and its windows survive scene loads; the "UIRoot" canvas takes
// the camera of each new scene.
TEST_F(GameUIManagerTest, WindowsOutliveSceneLoadsAndTheRootTakesEachScenesCamera) {
    ASSERT_TRUE(ui->uiRoot);
    EXPECT_EQ(ui->uiRoot->name, "UIRoot");
    ASSERT_TRUE(ui->poolRoot);
    EXPECT_EQ(ui->poolRoot->name, "UIPoolRoot");
    auto* pool = ui->poolRoot->GetComponent<engine::ui::Canvas>();
    ASSERT_NE(pool, nullptr);
    EXPECT_FALSE(pool->enabled());
    EXPECT_EQ(ui->UiCamera(), nullptr) << "no camera yet";

    for (const char* scene : {"UiSceneOne", "UiSceneTwo"})
        WriteResource(std::string("Scenes/") + scene + ".scene",
                      R"({"roots": [{"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})");
    WriteView("WinA");
    auto a = ui->OpenUI<WinA>();
    engine::SceneManager::LoadScene("UiSceneOne");
    Frames(1);
    engine::Camera* first = engine::Camera::main();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ui->UiCamera(), first);
    engine::SceneManager::LoadScene("UiSceneTwo");
    Frames(1);
    EXPECT_NE(engine::Camera::main(), nullptr);
    EXPECT_EQ(ui->UiCamera(), engine::Camera::main()) << "the old camera went with its scene";
    EXPECT_EQ(ui->GetUI<WinA>(), a);
    EXPECT_TRUE(a->mPanelRoot);

    // A manager made while a camera exists takes it at once.
    GameUIManager::DestroyInstance();
    Frames(1);
    EXPECT_TRUE(GameUIManager::mTypeScreens.empty()) << "the windows went with their manager";
    EXPECT_EQ(GameUIManager::GetInstance()->UiCamera(), engine::Camera::main());
}

// The reward layer against the shipped scene's canvases: above the puzzle's
// windows, below the toast and the ads, whatever a window's priority.
TEST_F(GameUIManagerTest, RewardWindowsDrawAboveThePuzzleWindowsAndBelowTheToastAndAds) {
    auto readCanvas = [](const nlohmann::json& node) {
        for (const auto& c : node.at("components"))
            if (c.at("type") == "Canvas") return std::pair(c.value("sortingLayer", 0), c.value("sortingOrder", 0));
        ADD_FAILURE() << node.value("name", "?") << " has no canvas";
        return std::pair(0, 0);
    };
    std::ifstream sceneFile(std::string(MORVELITH_RESOURCE_DIR) + "/Scenes/Main.scene");
    const nlohmann::json scene = nlohmann::json::parse(sceneFile);
    std::ifstream adsFile(std::string(MORVELITH_RESOURCE_DIR) + "/Sdk/AdOverlay.prefab");
    const nlohmann::json ads = nlohmann::json::parse(adsFile);
    std::map<std::string, std::pair<int, int>> sorting{{"AdOverlay", readCanvas(ads)}};
    for (const auto& root : scene.at("roots"))
        if (root.at("name") == "Window" || root.at("name") == "Tips") sorting[root.at("name")] = readCanvas(root);
    ASSERT_EQ(sorting.size(), 3u);

    // Full-screen pictures on canvases sorted as the shipped ones.
    std::vector<engine::GameObject*> pictures;
    for (const char* name : {"Window", "Tips", "AdOverlay"}) {
        engine::GameObject* canvas = MakeCanvas(name, sorting[name].first, sorting[name].second);
        pictures.push_back(MakeImage("picture", canvas, {0, 0}, {1080, 1920})->gameObject());
    }
    WriteView("WinA", Priority(EWindowPriority::UILayer80));
    WriteView("WinB", Priority(EWindowPriority::UILayer0));
    auto a = ui->OpenUI<WinA>();
    auto b = ui->OpenUI<WinB>();
    ASSERT_TRUE(a && b);
    engine::ui::Canvas::ForceUpdateCanvases();
    std::vector<engine::GameObject*> stack;
    for (const auto& hit : engine::ui::GraphicRaycaster::RaycastAll(engine::input::TestInput::ScreenCenterOf(Content(a))))
        stack.push_back(hit.gameObject);
    EXPECT_EQ(stack, (std::vector<engine::GameObject*>{pictures[2], pictures[1], Content(a), Content(b), pictures[0]}));
}

}  // namespace uiframeworktest
