// The data folder's file operations on a real file: one line appended and
// flushed to the OS (what the event batch and journals do per event), the
// same flushed to disk, and a small file replaced atomically.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench/support/AllocCounter.h"
#include "engine/files/Files.h"

namespace {

// A temporary folder for one benchmark, removed afterwards.
struct Folder {
    std::string path;
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "morvelith-files-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~Folder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

const std::string kLine =
    R"({"eventName":"LevelEnd","level":"12","score":"34560","time":"1700000000000","udid":"0f3c9a7e2b"})";

void AppendLines(benchmark::State& state, bool sync) {
    Folder folder;
    if (folder.path.empty()) {
        state.SkipWithError("cannot create a temp folder");
        return;
    }
    const std::string path = folder.path + "/events.jsonl";
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) {
            if (!engine::Files::AppendLine(path, kLine, sync)) {
                state.SkipWithError("append failed");
                break;
            }
        }
    });
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLine.size() + 1));
}

void BM_FileAppendLine(benchmark::State& state) { AppendLines(state, false); }
void BM_FileAppendLineSync(benchmark::State& state) { AppendLines(state, true); }

void BM_FileWriteAtomic(benchmark::State& state) {
    Folder folder;
    if (folder.path.empty()) {
        state.SkipWithError("cannot create a temp folder");
        return;
    }
    const std::string path = folder.path + "/RecordsData.json";
    std::string text = "{\n  \"_list\": [";
    while (text.size() < 4000) text += "\n    {\"level\": 12, \"score\": 34560, \"rank\": 1},";
    text += "\n  ]\n}";
    for (auto _ : state) {
        if (!engine::Files::WriteAtomic(path, text)) {
            state.SkipWithError("write failed");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

}  // namespace

BENCHMARK(BM_FileAppendLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FileAppendLineSync)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FileWriteAtomic)->Unit(benchmark::kMicrosecond);
