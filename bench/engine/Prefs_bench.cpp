// A heavy frame for the preference store: 10,000 writes over 1,000 keys
// (ints, floats, strings, a few keys changing type) and the end-of-frame
// commit, on a real file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/AllocCounter.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

constexpr int kWrites = 10000;
constexpr int kKeys = 1000;

struct Inputs {
    std::vector<std::string> keys;
    std::vector<std::string> texts;
};

// Values depend on the round so every round really changes what the commit writes.
void WriteRound(const Inputs& in, int32_t round) {
    for (int i = 0; i < kWrites; ++i) {
        int k = i % kKeys;
        int kind = k % 3;
        if (k % 50 == 0) kind = (kind + round) % 3;  // type replacement
        const std::string& key = in.keys[size_t(k)];
        switch (kind) {
            case 0: engine::PlayerPrefs::SetInt(key, round * kWrites + i); break;
            case 1: engine::PlayerPrefs::SetFloat(key, float(i) * 0.5f + float(round)); break;
            default: engine::PlayerPrefs::SetString(key, in.texts[size_t(i + round) % in.texts.size()]); break;
        }
    }
}

void BM_Prefs_10000WritesCommit(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "morvelith-prefs-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("cannot create a temp folder");
        return;
    }
    const std::string dir = pattern;
    engine::PlayerPrefs::Close();
    if (!engine::PlayerPrefs::Open(dir + "/prefs.db")) {
        state.SkipWithError("cannot open the store");
        return;
    }
    Inputs in;
    for (int k = 0; k < kKeys; ++k) in.keys.push_back("settings.level." + std::to_string(k) + ".best");
    for (int t = 0; t < 16; ++t) in.texts.push_back("玩家记录 " + std::to_string(t) + std::string(size_t(t) * 4, '*'));

    // Warm up as a game that has been running: the first frame creates the
    // 1,000 keys (about 2,800 allocations) and one cycle of the texts lets every
    // string value reach its longest length, so the loop measures the steady state.
    int32_t round = 0;
    for (; round < int32_t(in.texts.size()); ++round) {
        WriteRound(in, round);
        engine::PlayerPrefs::CommitFrame();
    }
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) {
            WriteRound(in, ++round);
            engine::PlayerPrefs::CommitFrame();
        }
    });
    state.SetItemsProcessed(int64_t(state.iterations()) * kWrites);

    engine::PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace

BENCHMARK(BM_Prefs_10000WritesCommit)->Unit(benchmark::kMillisecond);
