// The overseas economy's hot paths: a login reply with ten orders applied,
// the cash countdown's tick with its order window open, a claim window
// opened and closed, a "/b/cash" reply through the pump, and an idle frame
// of the game with the overlay (its bubble hidden).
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
#include "game/rewards/overseas/Abroad2Manager.h"

namespace {

using nlohmann::json;
using vesk::uiframework::GameUIManager;

constexpr float kFrame = 1.0f / 60.0f;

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
    engine::Log::SetEcho(false);
    engine::Log::SetEnabled(false);
    engine::Engine::Reset();
    engine::PlayerPrefs::DeleteAll();
    engine::Screen::SetResolution(1080, 1920);
    Abroad2Manager* m = Abroad2Manager::Instance();
    m->StartServer({});
    m->SendInitModelMsg(1);  // registers the catalogue's receiver
    vesk::MessagePump::B().Dispatch(vesk::Message{"GCInitModel", 0, Offers().dump(), vesk::SendMode::B, nullptr}, false);
    m->isLoginSuccess = true;
    m->isInitModels = true;
    return m;
}

vesk::Message Reply(const char* key, const json& body) { return vesk::Message{key, 0, body.dump(), vesk::SendMode::B, nullptr}; }

void BM_ApplyLoginReply(benchmark::State& state) {
    Abroad2Manager* m = Ready();
    json orders = json::array();
    for (int id = 1; id <= 10; ++id)
        orders.push_back({{"cashId", id}, {"id", id % 5}, {"ad", 2}, {"st", 1}, {"surplus", 3600}, {"type", id % 3 == 0 ? 2 : 0}});
    const vesk::Message login = Reply("vesk.GCLogin", {{"id", 7}, {"sumCash", 12.5}, {"currentGold", 900},
                                                       {"time", 1700000000000LL}, {"countDownList", orders.dump()},
                                                       {"turntableExtraList", "[]"}, {"language", 0}});
    m->isLoginSuccess = false;
    m->sendLogin();  // registers the login's receiver
    vesk::MessagePump::B().Dispatch(login, false);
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

void BM_CashCountdownTick(benchmark::State& state) {
    Abroad2Manager* m = Ready();
    m->setCashModel(LoopDownModel{1, 1, 2, 1, 2000000000, 0});  // never over within the run
    m->InitCashDownTime();
    if (!GameUIManager::GetInstance()->OpenUI<Abroad2CashWindow>()) {
        state.SkipWithError("the order window did not open");
        return;
    }
    engine::Engine::Frame(kFrame);
    int64_t now = engine::WallClock::NowMilliseconds();
    engine::WallClock::SetSource([&now] { return now; });
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) {
            now += 1000;
            engine::Time::realtimeSinceStartup += 1;
            m->cashDownTime.Step();  // one tick: the text, the event, the window's line
        }
    });
    auto window = GameUIManager::GetInstance()->GetUI<Abroad2CashWindow>();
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
            vesk::NetworkManager::messsageBuffer->DecodeMsg(body, "GCBCash", vesk::SendMode::B, nullptr);
            vesk::MessagePump::B().Pump(false);
        }
    });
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
    for (int i = 0; i < 120; ++i) engine::Engine::Frame(kFrame);
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) engine::Engine::Frame(kFrame);
    });
    engine::Engine::Reset();
}
BENCHMARK(BM_IdleFrame_Overlay)->Unit(benchmark::kMicrosecond);

}  // namespace
