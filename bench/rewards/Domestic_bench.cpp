// The domestic economy's hot paths: a "look/ad/v2" reply through the
// regular pump, an envelope check between intervals (it sends nothing), and
// a week of reminders scheduled on the local-notification stand-in.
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
