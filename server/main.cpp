// morvelith-server: the local development game server.
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <thread>

#include "server/DataDir.h"
#include "server/GameService.h"
#include "server/HttpFrontend.h"
#include "server/ServerOptions.h"
#include "server/ServerRules.h"
#include "server/Store.h"

using namespace morvelith::server;

namespace {

void Say(const std::string& line) { std::fprintf(stderr, "morvelith-server: %s\n", line.c_str()); }

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    bool help = false;
    auto options = ServerOptions::Parse(argc, argv, error, help);
    if (help) {
        std::cout << ServerOptions::Usage();
        return 0;
    }
    if (!options) {
        Say(error);
        std::cerr << ServerOptions::Usage();
        return 2;
    }
    if (options->defaultGameConfig.empty()) options->defaultGameConfig = MORVELITH_SERVER_DEFAULT_GAME_CONFIG;
    if (options->defaultServerConfig.empty()) options->defaultServerConfig = MORVELITH_SERVER_DEFAULT_RULES;

    // SIGINT and SIGTERM are taken by one thread below; every other thread
    // inherits the blocked mask. A peer that hangs up must not kill the server.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);
    ::umask(077);  // the store and keys are the owner's alone

    DataDir dir(options->dataDir);
    std::unique_ptr<Store> store;
    ServerRules rules;
    try {
        for (const auto& line : dir.Prepare(options->defaultGameConfig, options->defaultServerConfig)) Say(line);
        rules = ServerRules::FromFile(dir.ServerConfig().string());
        store = Store::Open(options->db.empty() ? dir.SqliteFile().string() : options->db);
    } catch (const RulesError& e) {
        Say(e.what());
        return 2;
    } catch (const std::exception& e) {
        Say(e.what());
        return 1;
    }
    Say("store: " + store->Describe());

    ServerClock clock;
    GameService service(*store, rules, clock);
    HttpFrontend frontend(*options, dir, service, clock);
    if (!frontend.Bind(error)) {
        Say(error);
        return 1;
    }
    if (options->debug) Say("debug endpoints on: /debug/fault, /debug/clock");
    std::printf("morvelith-server listening on %s\n", frontend.BaseUrl().c_str());
    std::fflush(stdout);

    std::atomic<bool> finished{false};
    std::thread signals([&] {
        timespec tick{0, 100'000'000};
        bool stopping = false;
        while (!finished) {
            int sig = sigtimedwait(&stopSignals, nullptr, &tick);
            if (sig > 0 && !stopping) {
                Say(std::string("stopping on ") + (sig == SIGINT ? "SIGINT" : "SIGTERM"));
                stopping = true;
            }
            // Again on every tick: a stop that came before the server began to
            // listen would otherwise be lost.
            if (stopping) frontend.Stop();
        }
    });
    bool stopped = frontend.Serve();
    finished = true;
    signals.join();
    store.reset();
    Say(stopped ? "stopped" : "listener failed");
    return stopped ? 0 : 1;
}
