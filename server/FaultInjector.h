#pragma once
// Faults that a test sets per path (with --debug only): the next `count`
// requests of that path are delayed, answered 500, empty, with broken JSON
// or with a notice. A fault in phase "after" lets the request do its work
// first, so a test can lose the reply of a claim that was paid (or, with a
// delay, hold the reply of work already stored).
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace morvelith::server {

struct Fault {
    enum class Kind { Delay, Status500, Empty, Malformed, Notice };
    Kind kind = Kind::Status500;
    int count = 1;         // requests left; -1: until cleared
    int delayMs = 0;
    std::string text = "debug notice";
    bool after = false;
};

class FaultInjector {
public:
    // {"path":..., "kind":"delay"|"status500"|"empty"|"malformed"|"notice"|"none",
    //  "count":N, "delayMs":N, "text":"...", "phase":"before"|"after"}; "none"
    // clears the path. Returns an error text, or empty when the fault was set.
    std::string Set(const nlohmann::json& body);
    // Takes one use of the fault set for `path`, if any.
    std::optional<Fault> Take(const std::string& path);

private:
    std::mutex mutex_;
    std::map<std::string, Fault> faults_;
};

}  // namespace morvelith::server
