// The overseas economy's hot paths: a login reply with ten orders applied,
// the cash countdown's tick with its order window open, a claim window
// opened and closed, a "/b/cash" reply through the pump, an idle frame
// of the game with the overlay (its bubble hidden), a fly-in's path, a
// frame of a flight, of the turning wheel and of the payment logos.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "bench/support/AllocCounter.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/frame/uiframework/GameUIManager.h"
#include "game/net/MessagePump.h"
#include "game/net/NetworkManager.h"
#include "game/net/messages/b/CGBCash.h"
#include "game/net/messages/b/GCGamePass.h"
#include "game/net/messages/b/GCInitModel.h"
#include "game/rewards/overseas/Abroad2AutoWindow.h"
#include "game/rewards/overseas/Abroad2CashWindow.h"
#include "game/rewards/overseas/Abroad2GetMoneyWindow.h"
#include "game/rewards/Abroad2RedMoveManager.h"
#include "game/rewards/BezierUtils.h"
#include "game/rewards/overseas/Abroad2Manager.h"
#include "game/rewards/overseas/Abroad2TurnTableWindow.h"
#include "game/rewards/overseas/Red1AbroadPayImg.h"
#include "game/rewards/overseas/Red1IconMove.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace {

using nlohmann::json;
using vesk::uiframework::GameUIManager;

constexpr float kFrame = 1.0f / 60.0f;

// Each offer's fields follow from its id, so the numbers are easy to trace: id 7 has cashType 2,
// cashAmount 7 and cost 7, while ids 1 to 6 have cashType 1. Each offer also gets an entry under
// the same cashId in the loop template, with five values in both its "ad" and its "time" list.
json Offers() {
    json pages = {{"operateType", 1}, {"cashPage", json::array()}, {"BCashLoopTemplate", json::array()}};
    for (int id = 1; id <= 10; ++id) {
        pages["cashPage"].push_back({{"cashId", id}, {"cashType", id <= 6 ? 1 : 2}, {"cashAmount", id}, {"cost", id}});
        pages["BCashLoopTemplate"].push_back({{"cashId", id}, {"ad", {2, 3, 5, 0, 4}}, {"time", {0, 3600000, 0, 0, 0}}});
    }
    return pages;
}

// The manager with a catalogue of ten offers, as after its start-up (no
// server: nothing it sends is answered).
Abroad2Manager* Ready() {
    // Logging goes off first, so that neither the set-up nor the measured loops pay for log lines.
    engine::Log::SetEcho(false);
    engine::Log::SetEnabled(false);
    engine::Engine::Reset();
    // Saved preferences outlive an engine reset, so they are cleared as well; otherwise one
    // benchmark's state could reach the next.
    engine::PlayerPrefs::DeleteAll();
    engine::Screen::SetResolution(1080, 1920);
    Abroad2Manager* m = Abroad2Manager::Instance();
    m->StartServer({});
    m->SendInitModelMsg(1);  // registers the catalogue's receiver
    // Dispatched straight to the receiver, without a network reply. It has to follow the line
    // above, which registers that receiver.
    vesk::MessagePump::B().Dispatch(vesk::Message{"GCInitModel", 0, Offers().dump(), vesk::SendMode::B, nullptr}, false);
    // Both flags are set by hand because no server reply will come to set them. A benchmark that
    // measures the login itself has to clear the first one again.
    m->isLoginSuccess = true;
    m->isInitModels = true;
    return m;
}

// Wraps a JSON body as a message of the B channel, ready for MessagePump::B().Dispatch(). The body
// is turned into text here, so a reply built before a loop adds no serialising to the measured
// time.
vesk::Message Reply(const char* key, const json& body) { return vesk::Message{key, 0, body.dump(), vesk::SendMode::B, nullptr}; }

// Applies one prepared login reply over and over. The first dispatch happens outside the loop and
// is checked, so the figure is known to be that of a reply that takes effect.
void BM_ApplyLoginReply(benchmark::State& state) {
    Abroad2Manager* m = Ready();
    json orders = json::array();
    // The ids mix the orders' states: id % 5 runs 1, 2, 3, 4, 0 and round again, and ids 3, 6 and
    // 9 get type 2, the others 0. Order 6, for example, has "id" 1 and type 2.
    for (int id = 1; id <= 10; ++id)
        orders.push_back({{"cashId", id}, {"id", id % 5}, {"ad", 2}, {"st", 1}, {"surplus", 3600}, {"type", id % 3 == 0 ? 2 : 0}});
    // The two lists travel as strings that themselves hold JSON, hence the inner dump() and the
    // quoted "[]"; they are not nested arrays.
    const vesk::Message login = Reply("vesk.GCLogin", {{"id", 7}, {"sumCash", 12.5}, {"currentGold", 900},
                                                       {"time", 1700000000000LL}, {"countDownList", orders.dump()},
                                                       {"turntableExtraList", "[]"}, {"language", 0}});
    // Ready() left this flag set, and a login is applied only while it is clear.
    m->isLoginSuccess = false;
    m->sendLogin();  // registers the login's receiver
    vesk::MessagePump::B().Dispatch(login, false);
    // An order may end up in either list, so only the sum is checked: all ten must have arrived.
    if (m->cashModels.size() + m->failModels.size() != 10) {
        state.SkipWithError("the login was not applied");
        return;
    }
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) {
            m->isLoginSuccess = false;  // applied once per run: again for the benchmark
            vesk::MessagePump::B().Dispatch(login, false);
        }
    });
    engine::Engine::Reset();
}
BENCHMARK(BM_ApplyLoginReply)->Unit(benchmark::kMicrosecond);

// Drives the countdown by calling Step() directly, with no engine frame in the loop, so the cost
// is that of the tick and its listeners alone.
void BM_CashCountdownTick(benchmark::State& state) {
    Abroad2Manager* m = Ready();
    m->setCashModel(LoopDownModel{1, 1, 2, 1, 2000000000, 0});  // never over within the run
    m->InitCashDownTime();
    if (!GameUIManager::GetInstance()->OpenUI<Abroad2CashWindow>()) {
        // SkipWithError() only marks the run as failed and does not leave the function, so the
        // return is needed before the window is used.
        state.SkipWithError("the order window did not open");
        return;
    }
    engine::Engine::Frame(kFrame);
    int64_t now = engine::WallClock::NowMilliseconds();
    // The clock reads `now` through a reference, so adding to the variable moves the wall clock.
    // The source must be removed before this function returns, because `now` ends with it.
    engine::WallClock::SetSource([&now] { return now; });
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) {
            // Both clocks move by the same second, one in milliseconds and one in seconds. Over
            // the fixed 1,000,000 passes that is about 11.6 days of countdown.
            now += 1000;
            engine::Time::realtimeSinceStartup += 1;
            m->cashDownTime.Step();  // one tick: the text, the event, the window's line
        }
    });
    auto window = GameUIManager::GetInstance()->GetUI<Abroad2CashWindow>();
    // A tick that reached nobody would look fast, so the window's text is compared with the
    // countdown's own string after the last step.
    if (!m->cashDownTime.running()) state.SkipWithError("the countdown stopped");
    else if (window->view()->timeText->text != m->cashDownTime.countStr) state.SkipWithError("the window's line stayed");
    benchmark::DoNotOptimize(m->cashDownTime.countStr);
    engine::WallClock::SetSource(nullptr);
    engine::Engine::Reset();
}
// A fixed count: the frame clock is a float, exact to the second this far.
BENCHMARK(BM_CashCountdownTick)->Iterations(1000000);

void BM_OpenCloseClaimWindow(benchmark::State& state) {
    Abroad2Manager* m = Ready();
    GameUIManager* ui = GameUIManager::GetInstance();
    GCGamePass pass;
    pass.unclaimedRed = 0.25;
    int closes = 0;
    // One trial round before the loop. CloseUI() stands first in the condition below, so `closes`
    // is read after it: the window must have been open, and its callback must have run exactly
    // once by the time the close returns.
    m->receiveGamePass(pass, [&closes] { ++closes; });
    if (!ui->CloseUI<Abroad2GetMoneyWindow>() || closes != 1) {
        state.SkipWithError("the claim window did not open");
        return;
    }
    engine::Engine::Frame(kFrame);
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) {
            m->receiveGamePass(pass, [&closes] { ++closes; });
            ui->CloseUI<Abroad2GetMoneyWindow>();
            // Thirteen frames are about 0.22 s of game time. They are part of the measured round,
            // and they keep closed views from piling up from one pass to the next.
            for (int i = 0; i < 13; ++i) engine::Engine::Frame(kFrame);  // its close animation, then the view goes
        }
    });
    engine::Engine::Reset();
}
BENCHMARK(BM_OpenCloseClaimWindow)->Unit(benchmark::kMicrosecond);

void BM_PumpGCBCash(benchmark::State& state) {
    Abroad2Manager* m = Ready();
    CGBCash::sendStatic(CashType::CashNext, "", 1, "", "", "");  // registers the receiver
    const std::string body =
        json{{"operateType", 3}, {"sumCash", 3.5}, {"currentGold", 80}, {"result", true},
             {"order", {{"cashId", 1}, {"id", 2}, {"ad", 3}, {"st", 1}, {"surplus", 3600}, {"type", 0}}}}
            .dump();
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) {
            // Takes the path of a real reply: the text is decoded into the shared buffer, then the
            // pump hands it to the receiver registered above.
            vesk::NetworkManager::messsageBuffer->DecodeMsg(body, "GCBCash", vesk::SendMode::B, nullptr);
            vesk::MessagePump::B().Pump(false);
        }
    });
    // The order in the body has id 2, so finding that id in cashModel shows that the reply went
    // all the way through.
    if (!m->cashModel || m->cashModel->id != 2) state.SkipWithError("the reply was not applied");
    engine::Engine::Reset();
}
BENCHMARK(BM_PumpGCBCash)->Unit(benchmark::kMicrosecond);

void BM_IdleFrame_Overlay(benchmark::State& state) {
    Ready();
    auto overlay = GameUIManager::GetInstance()->OpenUI<Abroad2AutoWindow>();
    if (!overlay || !overlay->view() || !overlay->view()->bubblePlane) {
        state.SkipWithError("the overlay did not open");
        return;
    }
    overlay->view()->bubblePlane->countInterval = 0;  // it stays hidden (and drifts)
    // 120 frames are 2 s of game time, which keeps the work of opening the overlay out of the
    // measured loop.
    for (int i = 0; i < 120; ++i) engine::Engine::Frame(kFrame);
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) engine::Engine::Frame(kFrame);
    });
    engine::Engine::Reset();
}
BENCHMARK(BM_IdleFrame_Overlay)->Unit(benchmark::kMicrosecond);

// Works on three points and a count alone, so it needs neither Ready() nor a reset.
// DoNotOptimize() keeps the compiler from dropping a list nobody reads.
void BM_BezierList10(benchmark::State& state) {
    const engine::Vector3 start{-300, -400, 0}, control{-2, 0, 0}, end{-212, 570, 0};
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) benchmark::DoNotOptimize(VeskGames::Utils::BezierUtils::GetBeizerList(start, control, end, 10));
    });
}
BENCHMARK(BM_BezierList10);

// Frames too short to land an icon or launch another: the cost of five
// icons on their way, with the overlay beneath them.
constexpr float kStill = 1e-7f;

void BM_FlyInFrame_5Icons(benchmark::State& state) {
    Abroad2Manager* m = Ready();
    auto overlay = GameUIManager::GetInstance()->OpenUI<Abroad2AutoWindow>();
    if (!overlay || !overlay->view()) {
        state.SkipWithError("the overlay did not open");
        return;
    }
    overlay->view()->bubblePlane->countInterval = 0;
    Abroad2RedMoveManager* fly = Abroad2RedMoveManager::Instance();
    // The start point has to be set before the gold changes, since that change launches the icons.
    fly->startPosition = {100, -400, 0};
    m->gcLogin.SetCurrentGold(500, true, true);  // the gold grows: its fly-in
    engine::Engine::RunFrames(33, kFrame);         // 0.55 s: all five out, none landed
    // Counts the icons in flight by name among the children of the coin panel's parent, so it can
    // be asked again after the loop.
    auto icons = [&] {
        int n = 0;
        engine::Transform* bar = overlay->view()->coinPlane->transform()->parent();
        for (int i = 0; i < bar->childCount(); ++i) n += bar->GetChild(i)->gameObject()->name == "Gold";
        return n;
    };
    if (icons() != 5) {
        state.SkipWithError("the five icons are not on their way");
        return;
    }
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) engine::Engine::Frame(kStill);
    });
    // The library chooses the number of passes, and a million frames of 1e-7 s already add up to
    // 0.1 s, so a long run has to prove that all five were still flying.
    if (icons() != 5) state.SkipWithError("an icon landed within the run");
    engine::Engine::Reset();
}
BENCHMARK(BM_FlyInFrame_5Icons)->Unit(benchmark::kMicrosecond);

// Plays nothing and keeps no record (the null backend lists every play).
class QuietAudio : public engine::AudioBackend {
public:
    // Returns 1, 2, 3 and so on, a new voice number for each play, and stores nothing else, so a
    // long run does not grow.
    int Play(const engine::AudioClip&, float, bool, float) override { return ++voices_; }
    void Stop(int) override {}
    void SetPaused(int, bool) override {}
    void SetVolume(int, float) override {}
    const char* name() const override { return "quiet"; }

private:
    int voices_ = 0;
};

void BM_TurnTableSpinFrame(benchmark::State& state) {
    Abroad2Manager* m = Ready();
    engine::AudioBackend::Install(std::make_unique<QuietAudio>());
    json page = json::array();
    for (int i = 1; i <= 6; ++i)
        page.push_back({{"id", i}, {"bonusType", 1 + i % 2}, {"bonusRate", 1}, {"weight", 1}, {"icon", "gold_small"}});
    // A second catalogue message that carries the wheel's page only. It relies on the receiver
    // Ready() registered; the six entries are checked below through turnDatas.
    vesk::MessagePump::B().Dispatch(Reply("GCInitModel", {{"operateType", 1}, {"turntablePage", page}}), false);
    m->gcLogin.bMaxTurntableNum = 10;
    m->surplusTurntableNum = 5;
    m->turnExtras = {{3, 0, 0.2}, {6, 0, 0.5}, {9, 0, 1}};
    auto wheel = GameUIManager::GetInstance()->OpenUI<Abroad2TurnTableWindow>();
    if (!wheel || wheel->turnDatas.size() != 6) {
        state.SkipWithError("the wheel did not open");
        return;
    }
    auto* w = static_cast<Abroad2TurnTableWindow*>(wheel.get());
    engine::Engine::RunFrames(20, kFrame);
    // The server's answer is filled in by hand and given straight to the window. It leaves 4
    // spins, one fewer than the 5 set above.
    vesk::GCMessage::B::GCTurnTable spin;
    spin.areaId = 4;
    spin.bonusType = 2;
    spin.bonusNum = 50;
    spin.surplusTurntableNum = 4;
    w->OnTurnTable(spin);
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) {
            engine::Engine::Frame(kFrame);  // the wheel at its full range of speeds, the rim lights, their sound
            if (w->rotateTimer > 2.9f) w->rotateTimer = 0;  // turning on, never offering the prize
        }
    });
    if (!w->isStart) state.SkipWithError("the wheel stopped");
    // The backend is installed for the whole program, so the quiet one is taken out before other
    // benchmarks run.
    engine::AudioBackend::Install(nullptr);
    engine::Engine::Reset();
}
BENCHMARK(BM_TurnTableSpinFrame)->Unit(benchmark::kMicrosecond);

void BM_PayLogoStripFrame(benchmark::State& state) {
    Ready();
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    engine::GameObject* strip = engine::GameObject::Create("pay", canvas->transform());
    strip->transform()->sizeDelta = {1080, 90};
    // Four logos 270 apart, at x = 0, 270, 540 and 810, span the strip's width of 1080.
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* logo = engine::GameObject::Create("logo", strip->transform());
        logo->AddComponent<engine::ui::Image>();
        logo->transform()->anchoredPosition = {float(i * 270), 0};
    }
    auto* move = strip->AddComponent<Red1IconMove>();
    engine::Engine::Frame(kFrame);
    move->Show(Red1AbroadPayImg::Instance()->ForCountry(vesk::NativeSystemLanguage::ID));
    // Remembered so that the check after the loop can tell a moving strip from one that stood
    // still.
    const float x = move->transformList[0]->anchoredPosition.x;
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) engine::Engine::Frame(kFrame);
    });
    if (move->transformList[0]->anchoredPosition.x == x) state.SkipWithError("the logos stood still");
    engine::Engine::Reset();
}
BENCHMARK(BM_PayLogoStripFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
