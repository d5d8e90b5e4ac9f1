/*
 * Builds a server in a throwaway folder and turns its callback-style router into a plain blocking
 * call. The constructor goes from the folder through rules and store to the router, each part
 * built on the earlier ones, and the destructor takes them down in reverse. Around a request,
 * Handle sets the id that the log check looks for in each line, then clears it.
 */
#include "fuzz/support/server/ServerWorld.h"

#include <cctype>
#include <cstdlib>
#include <future>
#include <mutex>

#include "fuzz/support/FuzzTarget.h"
#include "server/ServerLog.h"

namespace fuzz {

using namespace morvelith::server;

namespace {

// Guards `watched`, since a line may be logged on a router thread while another thread changes the
// id.
std::mutex watchMutex;
std::string watched;

void CheckLine(std::string_view line) {
    std::lock_guard lock(watchMutex);
    if (!watched.empty() && line.find(watched) != std::string_view::npos)
        Fail("the server's log shows a device id: " + std::string(line));
    if (std::getenv("MORVELITH_FUZZ_LOG")) std::fwrite(line.data(), 1, line.size(), stderr);
}

const bool kQuietLog = [] {
    SetLogWriter(&CheckLine);
    return true;
}();

// Only an id that cannot be mistaken for anything else the line holds.
bool Distinct(const std::string& id) {
    // Sixteen digits alone are refused for want of a letter, as a number in a line could match
    // them; "abcdef0123456789" passes.
    if (id.size() < 16) return false;
    bool digit = false, letter = false;
    for (unsigned char c : id) {
        if (!std::isalnum(c) && c != '-') return false;
        digit |= std::isdigit(c) != 0;
        letter |= std::isalpha(c) != 0;
    }
    return digit && letter;
}

}  // namespace

void WatchLogFor(std::string device) {
    std::lock_guard lock(watchMutex);
    watched = Distinct(device) ? std::move(device) : std::string();
}

ServerWorld::ServerWorld() {
    (void)kQuietLog;
    // mkdtemp replaces the X's in place, so the string must be writable and afterwards holds the
    // real path.
    std::string tmpl = (std::filesystem::temp_directory_path() / "morvelith-fuzz-server-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) Fail("no temporary folder for the server");
    folder = tmpl;
    options.dataDir = folder.string();
    options.http = true;
    options.debug = true;  // the debug routes read bodies too (from loopback only)
    rules = ServerRules::FromFile(MORVELITH_SERVER_DEFAULT_RULES);
    if (rules.limits.passCooldownFromDocument) rules.limits.passCooldownMs = 10'000;
    store = Store::Open((folder / "morvelith.sqlite").string());
    service = std::make_unique<GameService>(*store, rules, clock);
    document = std::make_unique<ConfigDocument>(MORVELITH_SERVER_DEFAULT_GAME_CONFIG, "http://127.0.0.1:47443");
    context.reset(new ServerContext{options, clock, faults});
    context->store = store.get();
    context->rules = &rules;
    context->config = document.get();
    router = std::make_unique<Router>(*context, *service, 1);
}

ServerWorld::~ServerWorld() {
    // Members would outlive this body, so router, service and store are released here, users
    // first, before their folder is deleted.
    router->Stop();
    router.reset();
    service.reset();
    store.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

HttpReply ServerWorld::Handle(HttpRequest request) {
    // An id repeated in the target, body or host is not watched, because a line quoting those
    // parts would match it.
    const bool watch = request.deviceUdid && request.target.find(*request.deviceUdid) == std::string::npos &&
                       request.body.find(*request.deviceUdid) == std::string::npos &&
                       request.host.find(*request.deviceUdid) == std::string::npos;
    WatchLogFor(watch ? *request.deviceUdid : std::string());
    std::promise<HttpReply> answer;
    auto got = answer.get_future();
    router->Handle(std::move(request), [&answer](HttpReply r) { answer.set_value(std::move(r)); });
    HttpReply r = got.get();
    WatchLogFor("");
    return r;
}

}  // namespace fuzz
