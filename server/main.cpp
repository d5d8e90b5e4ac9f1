// morvelith-server: the local development game server.
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <thread>

#include "server/CertificateAuthority.h"
#include "server/ConfigDocument.h"
#include "server/DataDir.h"
#include "server/FaultInjector.h"
#include "server/GameService.h"
#include "server/HttpFrontend.h"
#include "server/Router.h"
#include "server/ServerLog.h"
#include "server/ServerOptions.h"
#include "server/ServerRules.h"
#include "server/Store.h"

using namespace morvelith::server;

// Sets everything up, serves until a signal or a listener failure, then takes it down in order.
// The exit code is 2 for bad options, RulesError or TlsError, 1 for other failures, and 0 after
// help or a requested stop.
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
    // Must come before the first thread is started: one created earlier would keep these signals
    // unblocked, and their default action would end the process without the orderly stop.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);
    ::umask(077);  // the store and keys are the owner's alone

    DataDir dir(options->dataDir);
    std::unique_ptr<Store> store;
    ServerRules rules;
    try {
        for (const auto& line : dir.Prepare(options->defaultGameConfig, options->defaultServerConfig, options->bind))
            Say(line);
        rules = ServerRules::FromFile(dir.ServerConfig().string());
        if (rules.limits.passCooldownFromDocument) {
            auto seconds = ConfigDocument::SmallestPopRedPacket(dir.GameConfig().string());
            if (!seconds) Say(dir.GameConfig().string() + " unreadable: the level-pass cooldown is the game's 10 s");
            // The document gives seconds and the rules keep milliseconds: without a value, 10
            // becomes 10000. An unreadable document is reported but does not prevent the start.
            rules.limits.passCooldownMs = seconds.value_or(10) * 1000;
        }
        store = Store::Open(options->db.empty() ? dir.SqliteFile().string() : options->db, options->dbPool);
    } catch (const RulesError& e) {
        Say(e.what());
        return 2;
    } catch (const TlsError& e) {
        Say(e.what());
        return 2;
    } catch (const std::exception& e) {
        // Handlers are tried in order, so the general one stays last; a StoreError from opening
        // the store ends here.
        Say(e.what());
        return 1;
    }
    Say("store: " + store->Describe());
    Say("level-pass cooldown " + std::to_string(rules.limits.passCooldownMs / 1000) + " s");

    ServerClock clock;
    GameService service(*store, rules, clock);
    FaultInjector faults;
    ServerContext context{*options, clock, faults};
    context.store = store.get();
    context.rules = &rules;
    Router router(context, service, options->threads);
    HttpFrontend frontend(*options, dir, router);
    if (!frontend.Bind(error)) {
        Say(error);
        return 1;
    }
    ConfigDocument document(dir.GameConfig().string(),
                            options->publicUrl.empty() ? frontend.BaseUrl() : options->publicUrl);
    // Set after the router is built, because the document needs the frontend's base URL, but
    // before Serve is called.
    context.config = &document;
    if (options->debug) Say("debug endpoints on: /debug/fault, /debug/clock, /debug/order, /debug/turntable");
    std::printf("morvelith-server listening on %s\n", frontend.BaseUrl().c_str());
    // Output to a pipe or file is buffered, so without the flush a process waiting for this line
    // might not see it while the server runs.
    std::fflush(stdout);

    std::atomic<bool> finished{false};
    std::thread signals([&] {
        timespec tick{0, 100'000'000};
        bool stopping = false;
        while (!finished) {
            // Returns after at most 100 ms even without a signal, so the loop notices `finished`
            // when Serve ends by itself.
            int sig = sigtimedwait(&stopSignals, nullptr, &tick);
            if (sig > 0 && !stopping) {
                Say(std::string("stopping on ") + (sig == SIGINT ? "SIGINT" : "SIGTERM"));
                stopping = true;
                context.stopping = true;
            }
            // Repeated on each pass until Serve has returned, so a stop requested before Serve was
            // ready is followed by another. Later signals are taken and ignored.
            if (stopping) frontend.Stop();
        }
    });
    bool stopped = frontend.Serve();
    finished = true;
    signals.join();
    // The transactions in flight end (committed or rolled back); requests
    // still waiting for a thread never start.
    router.Stop();
    // Only after the router has stopped, since the service and the context still refer to this
    // store.
    store.reset();
    Say(stopped ? "stopped" : "listener failed");
    return stopped ? 0 : 1;
}
