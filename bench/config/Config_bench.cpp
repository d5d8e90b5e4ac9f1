// The configuration's hot paths: the stored document parsed into its
// variants (every launch; budget 300 µs), a configured condition in a fresh
// sandbox (each referrer judgement and reward-ad milestone; budget 60 µs),
// and the record files of the report tracker (append and read back).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/AllocCounter.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/config/ConfigManager.h"
#include "game/config/EvalUtils.h"
#include "game/config/GameConfig.h"
#include "game/config/JsonTextUtil.h"

namespace {

using VeskGames::Config::ConfigManager;
using VeskGames::Config::GameConfigHelper;
using VeskGames::Utils::EvalUtils;
using VeskGames::Utils::JsonTextUtil;

// The file-level object below turns off log echo in its constructor, before main runs any
// benchmark.
struct Quiet {
    Quiet() { engine::Log::SetEcho(false); }
} quiet;

void BM_ParseStoredGameConfig(benchmark::State& state) {
    // Loaded once outside the loop, so the time covers parsing and not reading the resource.
    const std::string text = engine::Resources::LoadText(GameConfigHelper::kLocalConfigPath).value_or("");
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) {
            auto group = ConfigManager<GameConfig>::ParseDocument(text, GameConfigHelper::kLocalConfigPath);
            // Reports a broken document as an error instead of timing a quick failure.
            if (!group) state.SkipWithError("the stored document does not parse");
            benchmark::DoNotOptimize(group);
        }
    });
    // Shows the document's size beside the time, so a slower result can be compared with a larger
    // input.
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_ParseStoredGameConfig)->Unit(benchmark::kMicrosecond);

void BM_EvalExpression2(benchmark::State& state) {
    using engine::lua::Global;
    // Arg(0) runs the constant expression without values, Arg(1) the referrer expression with all
    // five.
    const bool referrer = state.range(0) == 1;
    const std::vector<Global> values = {{"utmSource", "google-play"}, {"utmContent", "(not%20set)"},
                                        {"utmCampaign", "summer_sale_2024"}, {"anId", ""},
                                        {"utmMedium", "organic"}};
    // In Lua "and" binds tighter than "or". utmSource equals "google-play", so the first group is
    // false at once; utmCampaign is not "x" either, so the result is false.
    const std::string expression =
        referrer ? "utmSource ~= \"google-play\" and utmMedium ~= \"organic\" and anId == \"\" or utmCampaign == \"x\""
                 : "true";
    state.SetLabel(referrer ? "five-value referrer expression" : "default expression");
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) {
            // The conditional yields a new vector each time, so copying the five values is part of
            // the Arg(1) time.
            bool r = EvalUtils::EvalExpression2(expression, referrer ? values : std::vector<Global>{});
            benchmark::DoNotOptimize(r);
        }
    });
}
BENCHMARK(BM_EvalExpression2)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The process id keeps benchmark runs going on at the same time from sharing a file.
std::string RecordsPath() {
    return (std::filesystem::temp_directory_path() / ("morvelith-bench-records-" + std::to_string(::getpid()))).string();
}

constexpr const char* kRecord =
    R"({"eventName":"LevelEnd","eventTime":1700000000000,"parameters":{"level":"12","score":"4520","关卡":"十二"}})";

void BM_JsonTextUtil_Append100(benchmark::State& state) {
    const std::string path = RecordsPath();
    JsonTextUtil::Key();  // reads the app configuration once
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) {
            // Each iteration starts without the file, and removing it is not timed. Otherwise the
            // file would grow from one iteration to the next. The reported time is for 100
            // appends, so one append is a hundredth of it.
            state.PauseTiming();
            std::filesystem::remove(path);
            state.ResumeTiming();
            for (int i = 0; i < 100; ++i) JsonTextUtil::Add(path, std::string(kRecord));
        }
    });
    std::filesystem::remove(path);
}
BENCHMARK(BM_JsonTextUtil_Append100)->Unit(benchmark::kMicrosecond);

// The field names match the keys in kRecord, so the lines written there can be read back into this
// type.
struct Event {
    std::string eventName;
    int64_t eventTime = 0;
    std::map<std::string, std::string> parameters;
    ENGINE_JSON_FIELDS(Event, eventName, eventTime, parameters)
};

void BM_JsonTextUtil_ReadArray1000(benchmark::State& state) {
    const std::string path = RecordsPath();
    // Clears leftovers first, because Add appends and the check below expects exactly 1000
    // records.
    std::filesystem::remove(path);
    for (int i = 0; i < 1000; ++i) JsonTextUtil::Add(path, std::string(kRecord));
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) {
            auto list = JsonTextUtil::ReadTextToArray<Event>(path);
            // The count also catches lost records, which would otherwise only look like a faster
            // read.
            if (!list || list->size() != 1000) state.SkipWithError("the records did not read back");
            benchmark::DoNotOptimize(list);
        }
    });
    std::filesystem::remove(path);
}
BENCHMARK(BM_JsonTextUtil_ReadArray1000)->Unit(benchmark::kMicrosecond);

}  // namespace
