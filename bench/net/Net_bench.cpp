// The protocol's per-message costs on the main thread: building a login
// body, and one reply from the queue through parsing to its callback.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/AllocCounter.h"
#include "engine/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/frame/GameUtils.h"
#include "game/net/MessagePump.h"
#include "game/net/NetworkManager.h"
#include "game/net/messages/CGLogin.h"
#include "game/net/messages/GCLogin.h"

namespace {

void FillDevice(vesk::CGLogin& l) {
    l.deviceidfa = "3f2b9c1e5a7d4e08";
    l.channelId = "googleplay";
    l.IMEI = "";
    l.OAID = "a1b2c3d4-e5f6-4711-8899-aabbccddeeff";
    l.language = 6;
    l.deviceidfv = "3f2b9c1e5a7d4e08";
    l.gps_adid = "38400000-8cf0-11bd-b23e-10b96e40000d";
}

// The body of a login as the transport sends it (the request is built once,
// as the device record is; serialising is what every send pays).
void BM_SerializeCGLogin(benchmark::State& state) {
    engine::Engine::Reset();
    engine::PlayerPrefs::SetString(VeskGames::Utils::GameUtils::CommonUtils_UDID,
                                   "6f1c2d3e-4b5a-4c6d-8e7f-901a2b3c4d5e-1700000000000");
    engine::PlayerPrefs::SetString(vesk::CGLogin::INSTALL_REFERRER_KEY,
                                   "utm_source=google-play&utm_medium=organic&utm_campaign=summer");
    vesk::CGLogin::deviceRecord = &FillDevice;
    vesk::CGLogin login;
    login.userID = 1234567;
    size_t bytes = 0;
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) {
            std::string body = login.Body();
            bytes += body.size();
            benchmark::DoNotOptimize(body);
        }
    });
    state.counters["bytes"] = double(bytes) / double(state.iterations() ? state.iterations() : 1);
    vesk::CGLogin::deviceRecord = nullptr;
}
BENCHMARK(BM_SerializeCGLogin);

// A login reply queued, taken by the pump, parsed into a GCLogin and handed
// to its callback.
void BM_DispatchOneReply(benchmark::State& state) {
    engine::Engine::Reset();
    const std::string body =
        R"({"id":1048576,"hasRedPacket":true,"sumCash":123456.78,"surplusTurntableNum":10,"surplusBubbleCount":10,)"
        R"("cashLimit":100,"currentGold":2500,"goldList":"[10,20,30,50,80]","bMaxTurntableNum":10,"phoneDuration":7,)"
        R"("countDownList":"[]","turntableExtraList":"[{\"id\":1,\"state\":0,\"reward\":0.5},{\"id\":2,\"state\":0,)"
        R"(\"reward\":1.0},{\"id\":3,\"state\":0,\"reward\":2.0}]","time":1700000000000,"updateTime":1699990000000,)"
        R"("language":6})";
    const std::string key = "vesk.GCLogin";
    auto request = std::make_shared<vesk::CGLogin>();
    int delivered = 0;
    vesk::MessagePump::B().AddMessageEvent(
        key, [&delivered](vesk::GCBase* reply) { delivered += static_cast<vesk::GCLogin*>(reply)->id != 0; });
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) {
            vesk::NetworkManager::messsageBuffer->DecodeMsg(body, key, vesk::SendMode::B, request);
            vesk::MessagePump::B().Pump(false);
        }
    });
    if (delivered != int(state.iterations())) state.SkipWithError("a reply was not delivered");
    engine::Engine::Reset();
}
BENCHMARK(BM_DispatchOneReply);

}  // namespace
