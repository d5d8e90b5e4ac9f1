// A configured condition as the referrer judgement evaluates it: one
// expression over five string values, in a fresh sandboxed state (state,
// libraries, globals, compile, run, close). Budget: 50 µs.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/AllocCounter.h"
#include "engine/lua/LuaSandbox.h"

namespace {

void BM_LuaEval_Fresh(benchmark::State& state) {
    using engine::lua::Global;
    const std::vector<Global> values = {{"utmSource", "google-play"},
                                        {"utmContent", "(not%20set)"},
                                        {"utmCampaign", "summer_sale_2024"},
                                        {"anId", ""},
                                        {"utmMedium", "organic"}};
    const char* expression =
        "utmSource ~= \"google-play\" and utmMedium ~= \"organic\" and anId == \"\" or utmCampaign == \"x\"";
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) {
            auto r = engine::lua::LuaSandbox::Evaluate(expression, values);
            benchmark::DoNotOptimize(r);
            if (!r.ok()) state.SkipWithError(r.error.c_str());
        }
    });
}
BENCHMARK(BM_LuaEval_Fresh)->Unit(benchmark::kMicrosecond);

}  // namespace
