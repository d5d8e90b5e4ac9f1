// Parsing the two shipped text tables into their look-up maps, as the
// managers do at their first look-up (the file read is not timed).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/AllocCounter.h"
#include "engine/Resources.h"
#include "game/i18n/detail/TableParser.h"
#include "game/i18n/detail/TextTable.h"

namespace {

size_t LoadBoth(const std::string& game, const std::string& reward) {
    i18n::TextMap gameTexts, rewardTexts, fallback;
    i18n::LoadRows(i18n::SplitLines(game), "MorvelithLanguage", {{2, &gameTexts}});
    i18n::LoadRows(i18n::SplitLines(reward), "Localization", {{4, &rewardTexts}, {1, &fallback}});
    return gameTexts.size() + rewardTexts.size();
}

void BM_LoadTextTables(benchmark::State& state) {
    const std::string game = engine::Resources::LoadText("MorvelithLanguage").value_or("");
    const std::string reward = engine::Resources::LoadText("Localization").value_or("");
    if (game.empty() || reward.empty()) {
        state.SkipWithError("text tables not found");
        return;
    }
    size_t rows = 0;
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) {
            rows = LoadBoth(game, reward);
            benchmark::DoNotOptimize(rows);
        }
    });
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_LoadTextTables)->Unit(benchmark::kMicrosecond);

}  // namespace
