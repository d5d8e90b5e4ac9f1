// The ad layer's hot paths: the availability check the game makes before
// every video (the composite over two MAX networks, each asking the SDK;
// budget 1 µs), and one rewarded close through the close handler with two
// configured conditions evaluated in the Lua sandbox (budget 150 µs).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/AllocCounter.h"
#include "engine/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/ads/CompositeAdAdapter.h"
#include "game/ads/MaxAdAdapter.h"
#include "game/ads/RewardAdCloseHandler.h"
#include "game/config/AppConfig.h"
#include "game/config/DefaultGameConfig.h"

namespace {

using VeskGames::Config::AdConfig;
using VeskGames::ad::RewardAdCloseHandler;

struct Quiet {
    Quiet() { engine::Log::SetEcho(false); }
} quiet;

// Neither network has a video loaded: the check asks both.
void BM_CanShowRewardAd(benchmark::State& state) {
    VeskGames::ad::CompositeAdAdapter composite;
    std::vector<AdConfig> configs(2);
    for (int i = 0; i < 2; ++i) {
        configs[i].adID = "max";
        configs[i].enableReward = true;
        configs[i].rewardID = "bench-reward-" + std::to_string(i);
        configs[i].appKey = "bench-key";
    }
    composite.Init(configs);
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) {
            bool can = composite.canShowRewardAd();
            benchmark::DoNotOptimize(can);
        }
    });
}
BENCHMARK(BM_CanShowRewardAd)->Unit(benchmark::kNanosecond);

// The ledger grows, the registration is signalled once, and each close
// evaluates one condition of each list (neither holds, so both are asked
// again at every close).
void BM_RewardCloseHandler(benchmark::State& state) {
    auto* app = VeskGames::BuildTools::Config::AppConfig::Instance();
    if (!app) {
        state.SkipWithError("no app configuration");
        return;
    }
    app->trackingIOKey = "bench";
    engine::Log::SetEnabled(false);
    auto config = std::make_shared<VeskGames::Config::DefaultGameConfig>();
    auto& trackIo = config->trackIoConfig.emplace();
    trackIo.TrackIOEval = std::vector<std::string>{"times >= 1000000 and contribution > 1"};
    trackIo.TrackIOEvents = std::vector<std::string>{"Never"};
    trackIo.ShuShuEval = std::vector<std::string>{"conditionTimes < 0"};
    trackIo.ShuShuEvents = std::vector<std::string>{"NeverEither"};
    engine::PlayerPrefs::SetInt(RewardAdCloseHandler::kTrackIOInit, 1);
    RewardAdCloseHandler::isInit = true;
    RewardAdCloseHandler* handler = RewardAdCloseHandler::Instance();
    handler->gameConfig = config;
    const VeskGames::ad::AdInfo info{60, 0.02, "bench"};
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) handler->CloseHandler(&info);
    });
    state.counters["closes"] = double(RewardAdCloseHandler::OpenRewardAdTimes());
}
BENCHMARK(BM_RewardCloseHandler)->Unit(benchmark::kMicrosecond);

}  // namespace
