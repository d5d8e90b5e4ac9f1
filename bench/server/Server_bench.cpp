// The server's analytics on SQLite, called as the route table calls them:
// the dashboard's overview over a store of 1,000,000 events spread over 30
// days (budget 200 ms), its list of the last 100 events, and the batch a
// tracker uploads (30 new records in one transaction).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/support/AllocCounter.h"
#include "server/ServerRules.h"
#include "server/routes/Dashboard.h"
#include "server/routes/Report.h"
#include "server/routes/ServerCall.h"

namespace {

namespace fs = std::filesystem;
using namespace morvelith::server;
using nlohmann::json;

// With 1000 records a batch, the store is filled by 1000 uploads.
constexpr int kEvents = 1'000'000;
constexpr int kPerBatch = 1000;
constexpr int kDays = 30;
// Records take these 20 names in turn, so each name gets 50,000 of the million events.
const char* const kNames[] = {"LevelStart", "LevelEnd", "Max_Banner_Show", "Uparpu_Banner_Show",
                              "CanShowReward", "RewardVideo_ReqeustShow", "Max_RewardedVideo_Show",
                              "Uparpu_RewardedVideo_Show", "Max_RewardedVideo_ismiss", "Base_Backstage",
                              "Base_Reception", "VeskDataTracker:Init", "Interstitial_RequestShow",
                              "Max_Interstitial_Show", "Uparpu_Interstitial_Show", "AdjustOrganicJudgement",
                              "APP_Active", "EnterGame", "RewardAd1", "Withdraw"};

// A batch of `n` records of device `device`, numbered from `first`.
std::string BatchBody(int device, int64_t first, int n) {
    json records = json::array();
    for (int i = 0; i < n; ++i) {
        // The record's number decides its name, level and time. Number 1003, for example, takes
        // the name at index 3, "Uparpu_Banner_Show", and level "3".
        const int64_t k = first + i;
        json params = {{"level", std::to_string(k % 200)}};
        const char* name = kNames[k % std::size(kNames)];
        // rfind() from position 0 matches only at the start, so this is a prefix test; three of
        // the names carry revenue.
        if (std::string_view(name).rfind("Uparpu_", 0) == 0) params["publisher_revenue"] = "0.012";
        records.push_back({{"eventName", name}, {"clientTime", 1798880000000 + k}, {"extendParams", params}});
    }
    return json{{"version", "1.0.0"}, {"gamePackage", "cn.vesk.morvelith"}, {"deviceUDID", "bench-" + std::to_string(device)},
                {"userType", "A"}, {"playerId", std::to_string(device)}, {"batchTrackData", records}}
        .dump();
}

// A server without a socket: it owns a database in a temporary folder and calls the route handlers
// directly. Members are initialised in the order they are declared, so options, clock and faults
// must stay above the context built from them.
struct Server {
    Server() {
        // The process id in the name keeps two runs at the same time out of each other's store.
        dir = fs::temp_directory_path() / ("morvelith-bench-server-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        store = Store::Open((dir / "store.sqlite").string());
        context.store = store.get();
        context.rules = &rules;
        // The events of 30 days, stored as uploads arrive.
        for (int b = 0; b < kEvents / kPerBatch; ++b) {
            // Batches go round 500 devices, so each device uploads twice, and the record numbers
            // run on from batch to batch without a gap.
            HttpReply r = Post("//report/batch/event", BatchBody(b % 500, int64_t(b) * kPerBatch, kPerBatch));
            if (r.status != 200) throw std::runtime_error("setup batch: " + r.body);
            // 30 * 86400 / 1000 = 2592 s after each batch, so the 1000 batches cover the 30 days
            // evenly.
            clock.Advance(int64_t(kDays) * 86400 / (kEvents / kPerBatch));
        }
    }
    ~Server() {
        // The database is closed before the folder that holds its file is deleted.
        store.reset();
        fs::remove_all(dir);
    }
    HttpReply Call(HttpReply (*handler)(ServerCall&), const std::string& method, const std::string& target,
                   const std::string& body = "") {
        HttpRequest request{method, target, body, std::nullopt, std::nullopt, "127.0.0.1", true, "127.0.0.1"};
        ServerCall call{request, context};
        return handler(call);
    }
    HttpReply Post(const std::string& target, const std::string& body) { return Call(report::Batch, "POST", target, body); }

    fs::path dir;
    ServerRules rules;
    ServerOptions options;
    ServerClock clock;
    FaultInjector faults;
    ServerContext context{options, clock, faults};
    std::unique_ptr<Store> store;
};

// Built on first use and kept until the program ends, so the million events are stored once for
// all benchmarks. Each one calls it before its loop, which keeps the filling out of the timing.
Server& Shared() {
    static Server server;
    return server;
}

void BM_DashboardCounts(benchmark::State& state) {
    Server& s = Shared();
    size_t bytes = 0;
    BENCH_COUNT_ALLOCS(state, for (auto _ : state) {
        // Asks for 168 hours, which is 7 days, and for all 30 days of the store.
        HttpReply r = s.Call(dashboard::Overview, "GET", "/dashboard/api/overview?hours=168&days=30");
        if (r.status != 200) state.SkipWithError(r.body.c_str());
        bytes = r.body.size();
    });
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_DashboardCounts)->Unit(benchmark::kMillisecond);

void BM_DashboardLastEvents(benchmark::State& state) {
    Server& s = Shared();
    BENCH_COUNT_ALLOCS(state, for (auto _ : state) {
        // One name in 20 is LevelEnd, so the 100 events are picked from about 50,000 that match.
        HttpReply r = s.Call(dashboard::Events, "GET", "/dashboard/api/events?name=LevelEnd&limit=100");
        if (r.status != 200) state.SkipWithError(r.body.c_str());
    });
}
BENCHMARK(BM_DashboardLastEvents)->Unit(benchmark::kMicrosecond);

void BM_StoreBatch_30(benchmark::State& state) {
    Server& s = Shared();
    int64_t next = int64_t(kEvents) * 10;
    BENCH_COUNT_ALLOCS(state, for (auto _ : state) {
        // Making the body is the tracker's work, not the server's, so the timer stands still
        // meanwhile.
        state.PauseTiming();
        const std::string body = BatchBody(int(next % 1000), next, 30);
        next += 30;
        state.ResumeTiming();
        HttpReply r = s.Post("//report/batch/event", body);
        if (r.status != 200) state.SkipWithError(r.body.c_str());
    });
    // Counts records, not batches, so the reported rate is events stored per second.
    state.SetItemsProcessed(state.iterations() * 30);
}
BENCHMARK(BM_StoreBatch_30)->Unit(benchmark::kMicrosecond);

}  // namespace
