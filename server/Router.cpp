#include "server/Router.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "server/ServerLog.h"
#include "server/routes/RouteTable.h"

namespace morvelith::server {
namespace {

using Clock = std::chrono::steady_clock;

// A request waits at most this many ahead of it (each connection has one in
// flight at most); beyond, the server is busy and says so at once.
constexpr size_t kMaxQueued = 1024;

HttpReply Plain(int status, std::string body, std::string logResult) {
    HttpReply r;
    r.status = status;
    r.body = std::move(body);
    r.contentType = "text/plain";
    r.logResult = std::move(logResult);
    return r;
}

HttpReply Notice(int status, std::string_view text) {
    HttpReply r = Plain(status, GameService::Notice(text), "notice: " + std::string(text));
    r.contentType = "text/plain; charset=utf-8";
    return r;
}

const char* KindName(Fault::Kind k) {
    switch (k) {
        case Fault::Kind::Delay: return "delay";
        case Fault::Kind::Status500: return "status500";
        case Fault::Kind::Empty: return "empty";
        case Fault::Kind::Malformed: return "malformed";
        case Fault::Kind::Notice: return "notice";
    }
    return "?";
}

void ApplyFault(const Fault& f, HttpReply& r) {
    if (f.kind != Fault::Kind::Delay) r.contentType = "application/json";
    switch (f.kind) {
        case Fault::Kind::Delay: break;  // the reply as it was, later
        case Fault::Kind::Status500:
            r.status = 500;
            r.body.clear();
            break;
        case Fault::Kind::Empty:
            r.status = 200;
            r.body.clear();
            break;
        case Fault::Kind::Malformed:
            r.status = 200;
            r.body = "{\"sumCash\":1.5,\"currentGold\":";
            break;
        case Fault::Kind::Notice:
            r.status = 200;
            r.body = GameService::Notice(f.text);
            r.contentType = "text/plain; charset=utf-8";
            break;
    }
    std::string what = std::string("fault ") + KindName(f.kind);
    r.logResult = f.after ? r.logResult + ", then " + what : what;
}

void WriteLog(const HttpRequest& request, const HttpReply& reply, Clock::time_point start) {
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
    std::string player = reply.playerId ? std::to_string(reply.playerId) : "-";
    std::string result = reply.logResult.empty() ? (reply.status < 400 ? "ok" : "refused") : reply.logResult;
    std::string_view target = request.target;
    char line[512];
    int n = std::snprintf(line, sizeof line, "%s %s player=%s device=%s %d %s %lldus",
                          Printable(request.method, 10).c_str(), Printable(target.substr(0, target.find('?')), 80).c_str(),
                          player.c_str(), reply.device.c_str(), reply.status, Printable(result, 120).c_str(),
                          static_cast<long long>(us));
    LogLine(std::string_view(line, static_cast<size_t>(std::min<int>(n, sizeof line - 1))));
}

}  // namespace

Router::Router(ServerContext& context, GameService& service, int workers)
    : context_(context), service_(service), pool_(workers, kMaxQueued) {}

size_t Router::BodyLimit(std::string_view method, std::string_view target) const {
    const Route* route = FindRoute(method, target);
    return route ? route->bodyLimit : kBodyLimit;
}

void Router::Handle(HttpRequest request, Done done) {
    auto start = Clock::now();
    const Route* route = FindRoute(request.method, request.target);
    if (route && route->debugOnly && (!context_.options.debug || !request.loopback)) route = nullptr;
    if (!route) {
        HttpReply r = Plain(404, "not found", "not found");
        WriteLog(request, r, start);
        return done(std::move(r));
    }
    std::string path = RoutePath(request.target);
    // Health and debug answer at once: they wait on nothing, and a balancer
    // must see a server whose store is slow as alive.
    if (route->server && (route->debugOnly || route->path == "/health")) {
        ServerCall call{request, context_};
        HttpReply r = route->server(call);
        WriteLog(request, r, start);
        return done(std::move(r));
    }
    auto shared = std::make_shared<std::pair<HttpRequest, Done>>(std::move(request), std::move(done));
    bool queued = pool_.Submit([this, shared, route, path, start] {
        HttpReply r = Answer(shared->first, *route, path);
        WriteLog(shared->first, r, start);
        shared->second(std::move(r));
    });
    if (!queued) {
        HttpReply r = Notice(503, GameService::kBusy);
        WriteLog(shared->first, r, start);
        shared->second(std::move(r));
    }
}

HttpReply Router::Answer(const HttpRequest& request, const Route& route, const std::string& path) {
    // A fault set for the path (--debug): the game's side can be shown a
    // slow, failed, empty, broken or refused answer, also after the request
    // did its work (a reply lost after the claim was paid).
    std::optional<Fault> fault = context_.options.debug ? context_.faults.Take(path) : std::nullopt;
    if (fault && fault->kind == Fault::Kind::Delay && !fault->after) {
        std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMs));
        fault.reset();
    }
    HttpReply r;
    std::string device = request.deviceUdid ? GameService::DeviceKey(*request.deviceUdid).substr(0, 8) : "-";
    if (fault && !fault->after) {
        r.device = device;
        ApplyFault(*fault, r);
        r.noStore = route.server != nullptr;
        return r;
    }
    if (route.server) {
        ServerCall call{request, context_};
        r = route.server(call);
    } else {
        ServiceRequest sr{request.target, request.body, request.deviceUdid, request.gamePackage, request.peer};
        ServiceReply s = service_.Run(route, sr);
        r.status = s.status;
        r.body = std::move(s.body);
        if (r.body.rfind("TIPS", 0) == 0) r.contentType = "text/plain; charset=utf-8";
        r.playerId = s.playerId;
        r.logResult = std::move(s.logResult);
    }
    r.device = device;
    if (fault) {
        // After the work: what the request did is kept while its reply waits.
        if (fault->kind == Fault::Kind::Delay) std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMs));
        ApplyFault(*fault, r);
    }
    return r;
}

}  // namespace morvelith::server
