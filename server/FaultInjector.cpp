/*
 * Set keeps at most one fault per path, a later one replacing the earlier, and Take hands out a
 * copy while counting down its uses. The mutex guards the map between threads. Set normalizes its
 * path but Take looks it up as given, so callers of Take must pass the normalized form.
 */
#include "server/FaultInjector.h"

#include "server/GameService.h"

namespace morvelith::server {

std::string FaultInjector::Set(const nlohmann::json& body) {
    if (!body.is_object()) return "body must be a JSON object";
    auto path = body.find("path");
    if (path == body.end() || !path->is_string() || path->get<std::string>().size() > 128) return "path missing";
    std::string key = GameService::NormalizePath(path->get<std::string>());
    auto kindIt = body.find("kind");
    if (kindIt == body.end() || !kindIt->is_string()) return "kind missing";
    std::string kind = kindIt->get<std::string>();
    Fault f;
    static const std::map<std::string, Fault::Kind> kKinds = {{"delay", Fault::Kind::Delay},
                                                              {"status500", Fault::Kind::Status500},
                                                              {"empty", Fault::Kind::Empty},
                                                              {"malformed", Fault::Kind::Malformed},
                                                              {"notice", Fault::Kind::Notice}};
    std::lock_guard lock(mutex_);
    // Handled before the other members are read, so clearing needs only path and kind, and
    // succeeds even if no fault was set.
    if (kind == "none") {
        faults_.erase(key);
        return {};
    }
    auto k = kKinds.find(kind);
    if (k == kKinds.end()) return "kind must be delay, status500, empty, malformed, notice or none";
    f.kind = k->second;
    try {
        f.count = body.value("count", 1);
        f.delayMs = body.value("delayMs", 1000);
        f.text = body.value("text", f.text);
        f.after = body.value("phase", std::string("before")) == "after";
    } catch (const nlohmann::json::exception&) {
        return "count and delayMs are integers, text and phase strings";
    }
    if (f.count == 0 || f.count < -1) return "count must be positive or -1";
    if (f.delayMs < 0 || f.delayMs > 60000) return "delayMs must be 0..60000";
    // Stored only after the checks, so a refused body leaves an earlier fault in force.
    faults_[key] = f;
    return {};
}

std::optional<Fault> FaultInjector::Take(const std::string& path) {
    std::lock_guard lock(mutex_);
    auto it = faults_.find(path);
    if (it == faults_.end()) return std::nullopt;
    Fault f = it->second;
    // With count 2, the first call leaves 1 and the second erases the entry; -1 is not counted
    // down and stays until cleared or replaced.
    if (it->second.count > 0 && --it->second.count == 0) faults_.erase(it);
    return f;
}

}  // namespace morvelith::server
