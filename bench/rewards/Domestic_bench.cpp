// The domestic economy's hot paths: a "look/ad/v2" reply through the
// regular pump, an envelope check between intervals (it sends nothing), a
// frame with a drop of the gold rain flying onto the gold panel, and a week
// of reminders scheduled on the local-notification stand-in.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "bench/support/AllocCounter.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/AndroidNotificationCenter.h"
#include "game/net/MessagePump.h"
#include "game/net/NetworkManager.h"
#include "game/net/messages/CGLookAd.h"
#include "game/rewards/NotificationManager.h"
#include "game/rewards/domestic/GoldListManager.h"
#include "game/rewards/domestic/GoldPlane.h"
#include "game/rewards/domestic/RedEnvelopeManager.h"

namespace {

using nlohmann::json;
using vesk::RedEnvelopeManager;

// The manager as after its start-up, logged in, with a server address that
// takes nothing (its requests fail and are not answered).
RedEnvelopeManager* Ready() {
    engine::Log::SetEcho(false);
    engine::Log::SetEnabled(false);
    engine::Engine::Reset();
    engine::PlayerPrefs::DeleteAll();
    engine::Screen::SetResolution(1080, 1920);
    RedEnvelopeManager* m = RedEnvelopeManager::Instance();
    vesk::RedPacketConfig config;
    config.isOpenRedEnvelope = true;
    config.redPacketServerUrl = std::vector<std::string>{"http://127.0.0.1:1"};
    m->Init(config, nullptr);
    m->isLoginSuccess = true;
    m->playerMoney = 1;  // not the short first interval
    return m;
}

void BM_DomesticPumpOneReply(benchmark::State& state) {
    RedEnvelopeManager* m = Ready();
    m->CheckRedPacket(nullptr, nullptr);  // registers the reply's receiver
    const std::string body = json{{"hasRedPacket", false}}.dump();
    const std::string key = vesk::CGLookAd(-1).GetReceiveType();
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) {
            vesk::NetworkManager::messsageBuffer->DecodeMsg(body, key, vesk::SendMode::Regular, nullptr);
            vesk::MessagePump::Regular().Pump(false);
        }
    });
    if (m->currRedPacketInterval != m->redPacketConfig.getRedPacketFailInterval)
        state.SkipWithError("the reply was not applied");
    engine::Engine::Reset();
}
BENCHMARK(BM_DomesticPumpOneReply)->Unit(benchmark::kMicrosecond);

void BM_CheckRedPacket(benchmark::State& state) {
    RedEnvelopeManager* m = Ready();
    m->isHaveRedCash = false;
    m->currRedPacketInterval = 30;
    m->LastCashADTime = engine::WallClock::NowMilliseconds();  // the interval has not passed
    const auto before = m->currRedTriggerTimer;
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) m->CheckRedPacket(nullptr, nullptr);
    });
    if (m->currRedTriggerTimer != before) state.SkipWithError("the check asked the server");
    engine::Engine::Reset();
}
BENCHMARK(BM_CheckRedPacket);

// A frame so short that no icon lands while it is measured.
constexpr float kStill = 1e-7f;

void BM_GoldRainFrame(benchmark::State& state) {
    RedEnvelopeManager* m = Ready();
    RedEnvelopeManager::RefreshShowGlobalState(true);  // the overlay shows, with its gold panel
    engine::Engine::Frame(1.0f / 60.0f);
    GoldPlane* panel = GoldPlane::Last();
    if (!panel) {
        state.SkipWithError("no gold panel");
        return;
    }
    GoldListManager::Instance()->remainList = {10, 20, 30};
    m->CheckGold({0, -400, 0});
    engine::Engine::RunFrames(60, 1.0f / 60.0f);  // 1 s: every icon out, none landed
    auto icons = [panel] {
        int n = 0;
        engine::Transform* bar = panel->GetRedMoveEndTransform()->parent();
        for (int i = 0; i < bar->childCount(); ++i) n += bar->GetChild(i)->gameObject()->name == "Gold";
        return n;
    };
    if (icons() < 5) {
        state.SkipWithError("the drop's icons are not on their way");
        return;
    }
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) engine::Engine::Frame(kStill);
    });
    state.counters["icons"] = icons();
    if (!GoldListManager::Instance()->isAddingGold) state.SkipWithError("the drop landed within the run");
    engine::Engine::Reset();
}
BENCHMARK(BM_GoldRainFrame)->Unit(benchmark::kMicrosecond);

void BM_ScheduleWeekOfReminders(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Log::SetEnabled(false);
    engine::Engine::Reset();
    vesk::RedPacketConfig config;  // both kinds on
    NotificationManager* n = NotificationManager::Instance();
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) n->Init(config);
    });
    if (engine::sdk::AndroidNotificationCenter::Scheduled().size() < 12) state.SkipWithError("the week was not scheduled");
    engine::Engine::Reset();
}
BENCHMARK(BM_ScheduleWeekOfReminders)->Unit(benchmark::kMicrosecond);

}  // namespace
