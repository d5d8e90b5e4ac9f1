/*
 * A single catch-all POST handler answers on the web server's worker threads while the test thread
 * queues replies and reads the record, so mutex_ guards the maps and the list they share. Paths
 * pass through Normalize before they are used as keys or compared, so scripting, answering and
 * counting agree however many slashes lead the path.
 */
#include "tests/support/FakeGameServer.h"


namespace testsupport {

FakeGameServer::FakeGameServer() {
    standing_["/init/template"] = {R"({"operateType":4,"countryPage":[]})", 200};
    standing_["/login/v2"] = {R"({"id":1})", 200};
    // One request per connection: no idle connection of the client's keeps
    // a worker (and the destructor) waiting for its time-out.
    web_.server().set_keep_alive_max_count(1);
    web_.server().Post(".*", [this](const httplib::Request& q, httplib::Response& r) {
        const std::string path = Normalize(q.path);
        std::lock_guard lock(mutex_);
        received_.push_back({q.path, q.body, q.get_header_value("gamePackage"), q.get_header_value("deviceudid")});
        Reply reply{"TIPS:not scripted", 200};
        auto& queue = scripted_[path];
        if (!queue.empty()) {
            reply = queue.front();
            // A scripted reply serves one request: after one Answer, a second post to that path
            // gets the standing reply.
            queue.erase(queue.begin());
        } else if (auto it = standing_.find(path); it != standing_.end()) {
            reply = it->second;
        }
        r.status = reply.status;
        r.set_content(reply.body, "application/json");
    });
    // Comes last: requests can arrive from here on, and the constructor fills standing_ without
    // the lock.
    web_.Start();
}

std::string FakeGameServer::Normalize(const std::string& path) {
    size_t i = 0;
    while (i < path.size() && path[i] == '/') ++i;
    // Only leading slashes collapse: "//b//shop" gives "/b//shop", and an empty path gives "/".
    return "/" + path.substr(i);
}

void FakeGameServer::Answer(const std::string& path, std::string body, int status) {
    std::lock_guard lock(mutex_);
    scripted_[Normalize(path)].push_back({std::move(body), status});
}

void FakeGameServer::AnswerAlways(const std::string& path, std::string body, int status) {
    std::lock_guard lock(mutex_);
    standing_[Normalize(path)] = {std::move(body), status};
}

std::vector<FakeGameServer::Received> FakeGameServer::Requests() const {
    std::lock_guard lock(mutex_);
    return received_;
}

int FakeGameServer::Count(const std::string& path) const {
    const std::string want = Normalize(path);
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& r : received_) n += Normalize(r.path) == want;
    return n;
}

}  // namespace testsupport
