#include "server/routes/Operations.h"

#include <nlohmann/json.hpp>

namespace morvelith::server::operations {
namespace {

HttpReply Json(int status, std::string body, std::string logResult) {
    HttpReply r;
    r.status = status;
    r.body = std::move(body);
    r.logResult = std::move(logResult);
    return r;
}

}  // namespace

HttpReply Document(ServerCall& call) {
    ConfigReply c = call.server.config->Serve();
    HttpReply r;
    r.status = c.status;
    r.body = std::move(c.body);
    r.contentType = c.status == 200 ? "application/json" : "text/plain";
    r.noStore = true;
    r.logResult = std::move(c.logResult);
    return r;
}

HttpReply Health(ServerCall& call) {
    bool up = !call.server.stopping.load();
    HttpReply r;
    r.status = up ? 200 : 503;
    r.body = up ? "ok" : "stopping";
    r.contentType = "text/plain";
    r.noStore = true;
    r.logResult = r.body;
    return r;
}

HttpReply DebugFault(ServerCall& call) {
    std::string error = call.server.faults.Set(nlohmann::json::parse(call.request.body, nullptr, false));
    if (!error.empty()) return Json(400, nlohmann::json{{"error", error}}.dump(), error);
    return Json(200, R"({"ok":true})", "ok");
}

HttpReply DebugClock(ServerCall& call) {
    auto doc = nlohmann::json::parse(call.request.body, nullptr, false);
    auto it = doc.is_object() ? doc.find("advanceSeconds") : doc.end();
    constexpr int64_t kTenYears = 10LL * 366 * 24 * 3600;
    if (!doc.is_object() || (it != doc.end() && (!it->is_number_integer() || it->get<int64_t>() < 0 ||
                                                 it->get<int64_t>() > kTenYears)))
        return Json(400, R"({"error":"advanceSeconds must be a whole number of seconds, 0 or more"})",
                    "advanceSeconds must be a whole number of seconds, 0 or more");
    if (it != doc.end()) call.server.clock.Advance(it->get<int64_t>());
    return Json(200, nlohmann::json{{"now", call.server.clock.NowMs()}}.dump(), "ok");
}

}  // namespace morvelith::server::operations
