#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sys/socket.h>

#include <string>
#include <thread>

#include "bench/support/AllocCounter.h"
#include "engine/Engine.h"
#include "engine/net/Http.h"

namespace {

// 100 GET requests to a server on loopback, all started at once and
// completed through the frame loop (frames run back to back, no sleeping).
// The allocation count includes the in-process server's.
void BM_HttpGetLoopback_100(benchmark::State& state) {
    httplib::Server server;
    int fd = -1;
    server.set_socket_options([&fd](socket_t s) { fd = int(s); });
    server.set_tcp_nodelay(true);
    server.Get("/config", [](const httplib::Request&, httplib::Response& r) {
        r.set_content(std::string(512, 'c'), "application/json");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    listen(fd, SOMAXCONN);  // cpp-httplib's backlog of 5 would drop connections
    std::thread serving([&server] { server.listen_after_bind(); });
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/config";

    engine::Engine::Reset();
    int failed = 0;
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) {
            for (int i = 0; i < 100; ++i)
                engine::net::Http::Send(engine::net::Request::Get(url), nullptr,
                                        [&failed](engine::net::Response r) { failed += r.ok() ? 0 : 1; });
            while (engine::net::Http::InFlight() > 0) engine::Engine::Frame(1.0f / 60.0f);
        }
    });
    state.counters["requests_per_second"] =
        benchmark::Counter(double(state.iterations()) * 100, benchmark::Counter::kIsRate);
    if (failed) state.SkipWithError("requests failed");
    engine::Engine::Reset();
    server.stop();
    serving.join();
}
BENCHMARK(BM_HttpGetLoopback_100)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
