/*
 * Runs an HTTP or HTTPS server whose routes share one wrapper: it records each request, uses up
 * one queued fault if there is one, does the route's work and shapes the answer. Batches are
 * checked in full, then stored without duplicates. Handlers run on the server's threads while a
 * test scripts answers and reads results, so the shared state is guarded by one mutex and the
 * readers return copies.
 */
#include "tests/support/FakeReportServer.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "tests/support/FakeGameServer.h"

namespace testsupport {

namespace {

// Both limits are inclusive: a body of 1048576 bytes or a batch of 1000 records still passes.
constexpr size_t kMaxBatchBytes = size_t(1) << 20;
constexpr size_t kMaxBatchRecords = 1000;

// Guards the conversion to a string map in StoreBatch, which would throw on a number. An empty
// object passes; null, which stands for a missing member, does not.
bool IsStringMap(const nlohmann::json& j) {
    if (!j.is_object()) return false;
    for (const auto& v : j) if (!v.is_string()) return false;
    return true;
}

}  // namespace

FakeReportServer::FakeReportServer(const std::string& certFile, const std::string& keyFile)
    : web_(certFile.empty() ? std::make_unique<LoopbackHttpServer>()
                            : std::make_unique<LoopbackHttpServer>(certFile, keyFile)) {
    web_->server().set_keep_alive_max_count(1);
    auto route = [this](const char* path, auto work) {
        // Keeping `path` as a bare pointer works because every route passes a string literal.
        return [this, path, work](const httplib::Request& q, httplib::Response& r) {
            Fault fault;
            {
                // Held for the bookkeeping only: the work locks the same non-recursive mutex, and
                // a delay under the lock would stall every other request and reader.
                std::lock_guard lock(mutex_);
                Route& route = routes_[path];
                ++route.requests;
                route.mostAtOnce = std::max(route.mostAtOnce, ++route.inProgress);
                route.bodies.push_back(q.method == "GET" ? q.target : q.body);
                if (!route.faults.empty()) {
                    // Copied before the countdown: a fault with count 2 serves two requests and is
                    // then removed, letting the next in the queue take over.
                    fault = route.faults.front();
                    if (--route.faults.front().count <= 0) route.faults.erase(route.faults.begin());
                }
            }
            // A delay alone is not a fault here, so its request still does its work and gets the
            // normal answer, only late.
            const bool faulted = fault.status || fault.drop;
            // "after": the work is done, then the answer waits (or is lost).
            if (fault.after) work(q, r);
            if (fault.delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(fault.delayMs));
            // With a status or a drop but no `after`, the work is skipped, so a batch refused this
            // way is not stored.
            if (!faulted && !fault.after) work(q, r);
            if (fault.status) {
                r.status = fault.status;
                r.set_content("", "text/plain");
            } else if (fault.drop) {
                // The headers go out, then the connection closes: no answer.
                r.body.clear();
                r.set_chunked_content_provider("application/json", [](size_t, httplib::DataSink&) { return false; });
            }
            // The count falls when the handler ends, which is before httplib writes the answer to
            // the client.
            std::lock_guard lock(mutex_);
            --routes_[path].inProgress;
        };
    };
    web_->server().Post(R"(/+report/login)", route("/report/login", [this](const httplib::Request&, httplib::Response& r) {
        std::lock_guard lock(mutex_);
        r.status = loginStatus_;
        r.set_content(loginAnswer_, "application/json");
    }));
    web_->server().Post(R"(/+report/batch/event)",
                       route("/report/batch/event", [this](const httplib::Request& q, httplib::Response& r) {
                           // Called before taking the lock, since StoreBatch locks the mutex
                           // itself.
                           r.status = StoreBatch(q.body);
                           std::lock_guard lock(mutex_);
                           r.set_content(r.status == 200 ? batchAnswer_ : "", "application/json");
                       }));
    // The final slash is optional in a request, but both forms are recorded under the key that has
    // it.
    web_->server().Get(R"(/+ocean/track/event/?)",
                      route("/ocean/track/event/", [](const httplib::Request&, httplib::Response& r) {
                          r.set_content("", "text/plain");
                      }));
    web_->server().Post(R"(/+MusicError)", route("/MusicError", [](const httplib::Request&, httplib::Response& r) {
        r.set_content("", "text/plain");
    }));
    web_->Start();
}

int FakeReportServer::StoreBatch(const std::string& body) {
    if (body.size() > kMaxBatchBytes) return 413;
    // With exceptions off, malformed text gives a discarded value, which fails the is_object test
    // and ends as 400.
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (!j.is_object() || !j.contains("batchTrackData") || !j["batchTrackData"].is_array() ||
        !j.value("deviceUDID", nlohmann::json()).is_string())
        return 400;
    const auto& records = j["batchTrackData"];
    if (records.size() > kMaxBatchRecords) return 413;
    // Records gather here first, so one bad record refuses the whole batch with nothing stored.
    std::vector<Event> batch;
    for (const auto& rec : records) {
        if (!rec.is_object() || !rec.value("eventName", nlohmann::json()).is_string() ||
            !rec.value("clientTime", nlohmann::json()).is_number_integer() || !IsStringMap(rec.value("extendParams", nlohmann::json())))
            return 400;
        batch.push_back({j["deviceUDID"], rec["eventName"], rec["clientTime"],
                         rec["extendParams"].get<std::map<std::string, std::string>>()});
    }
    std::lock_guard lock(mutex_);
    // An empty batch starts as fresh, so it never counts as repeated.
    bool fresh = batch.empty();
    for (Event& e : batch) {
        // The map is sorted, so the order in which a client wrote the parameters does not change
        // the key. If A and B are stored and A, B, C arrives, only C is added and the batch is not
        // counted as repeated.
        const std::string key = e.device + "\n" + std::to_string(e.clientTime) + "\n" + e.eventName + "\n" +
                                nlohmann::json(e.extendParams).dump();
        if (seen_[key]++ == 0) {
            events_.push_back(std::move(e));
            fresh = true;
        }
    }
    if (!fresh) ++repeated_;
    return 200;
}

void FakeReportServer::LoginAnswer(std::string body, int status) {
    std::lock_guard lock(mutex_);
    loginAnswer_ = std::move(body);
    loginStatus_ = status;
}

void FakeReportServer::BatchAnswer(std::string body) {
    std::lock_guard lock(mutex_);
    batchAnswer_ = std::move(body);
}

void FakeReportServer::AddFault(const std::string& path, Fault fault) {
    std::lock_guard lock(mutex_);
    routes_[FakeGameServer::Normalize(path)].faults.push_back(fault);
}

std::vector<FakeReportServer::Event> FakeReportServer::Events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<std::string> FakeReportServer::EventNames() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const Event& e : events_) names.push_back(e.eventName);
    return names;
}

// Uses find, so asking about a path that has had no request gives 0 and adds no route.
int FakeReportServer::Requests(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = routes_.find(FakeGameServer::Normalize(path));
    return it == routes_.end() ? 0 : it->second.requests;
}

int FakeReportServer::InProgress(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = routes_.find(FakeGameServer::Normalize(path));
    return it == routes_.end() ? 0 : it->second.inProgress;
}

int FakeReportServer::MostAtOnce(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = routes_.find(FakeGameServer::Normalize(path));
    return it == routes_.end() ? 0 : it->second.mostAtOnce;
}

std::vector<std::string> FakeReportServer::Bodies(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = routes_.find(FakeGameServer::Normalize(path));
    return it == routes_.end() ? std::vector<std::string>() : it->second.bodies;
}

int FakeReportServer::Repeated() const {
    std::lock_guard lock(mutex_);
    return repeated_;
}

}  // namespace testsupport
