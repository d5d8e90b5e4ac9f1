// A stand-in for the studio's report server, in the test process on a free
// loopback port (plain http), answering the game's trackers as the real
// server does (leading slashes of a path collapsed: "//report/login"):
//   POST /report/login        a LoginData body; answers the login answer
//                             (a ConfigAuthData text, LoginAnswer)
//   POST /report/batch/event  a TrackData body; each record stored once,
//                             de-duplicated on (deviceUDID, clientTime,
//                             eventName, extendParams); answers {"data":[]}
//                             (BatchAnswer). Malformed: 400; over 1 MiB or
//                             1000 records: 413; nothing stored then.
//   GET  /ocean/track/event/  the query kept
//   POST /MusicError          the framed body kept
// Faults per path, each for `count` requests: a status, a delay before the
// answer, an answer dropped (the connection closes without one); with
// `after` the request does its work (the batch is stored) before the delay
// and the fault, so a client can be killed between the two.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/LoopbackHttpServer.h"

namespace testsupport {

class FakeReportServer {
public:
    struct Fault {
        int status = 0;    // answer with this status (0: the normal answer)
        int delayMs = 0;   // wait first
        bool drop = false;  // close without an answer
        bool after = false;  // do the work, then the fault
        int count = 1;
    };
    struct Event {
        std::string device;
        std::string eventName;
        int64_t clientTime = 0;
        std::map<std::string, std::string> extendParams;
    };

    // Plain http; with a certificate chain and its key (PEM files), https.
    FakeReportServer(const std::string& certFile = "", const std::string& keyFile = "");

    // The base the client is configured with: "http://127.0.0.1:<port>/".
    std::string BaseUrl() const { return web_->Url("/"); }
    // Scheme, host and port only.
    std::string Origin() const { return web_->Url(""); }

    void LoginAnswer(std::string body, int status = 200);
    void BatchAnswer(std::string body);
    // `path` as the route names it ("/report/batch/event").
    void AddFault(const std::string& path, Fault fault);

    // Stored records, in arrival order.
    std::vector<Event> Events() const;
    std::vector<std::string> EventNames() const;
    // Requests that reached the route (stored or not), and the most that
    // were in progress at one time.
    int Requests(const std::string& path) const;
    int MostAtOnce(const std::string& path) const;
    int InProgress(const std::string& path) const;
    // Raw bodies (POST) or queries (GET) in arrival order.
    std::vector<std::string> Bodies(const std::string& path) const;
    // Batches that arrived again after a lost answer (all their records
    // already stored).
    int Repeated() const;

private:
    struct Route {
        int requests = 0, inProgress = 0, mostAtOnce = 0;
        std::vector<std::string> bodies;
        std::vector<Fault> faults;
    };
    // The batch route's work: the status it answers.
    int StoreBatch(const std::string& body);

    mutable std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::vector<Event> events_;
    std::map<std::string, int> seen_;  // de-duplication keys
    int repeated_ = 0;
    std::string loginAnswer_ = R"({"intervalTime":30,"poolSize":30,"loginRetryCount":3,"data":[]})";
    int loginStatus_ = 200;
    std::string batchAnswer_ = R"({"data":[]})";
    std::unique_ptr<LoopbackHttpServer> web_;  // last: stops (and waits for its handlers) first
};

}  // namespace testsupport
