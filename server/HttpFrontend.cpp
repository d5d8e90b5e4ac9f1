/*
 * Turns HTTP requests into service calls and writes one log line for each reply. Bind must succeed
 * before Serve: it creates the plain or TLS server, registers the handlers, opens the socket and
 * then prepares the configuration document, which needs the final port. Handlers run on pool
 * threads and leave their log details in a thread-local record that the logger writes and clears.
 * With debugging on, injected faults can delay a reply, replace it before the service runs, or
 * replace it afterwards.
 */
#include "server/HttpFrontend.h"

#include "server/CertificateAuthority.h"

#include <httplib.h>
#include <sys/socket.h>

#include <openssl/ssl.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

namespace morvelith::server {
namespace {

using Clock = std::chrono::steady_clock;

// Filled while a request runs on this thread, written out by the logger.
struct LogContext {
    // The default value means that no start was recorded, and the log then shows 0 microseconds.
    Clock::time_point start{};
    int64_t player = 0;
    std::string device = "-";
    std::string result;
};
// One record per thread, so requests running at the same time do not mix their details. A thread
// serves many requests in turn, which is why the record is reset for each of them.
thread_local LogContext tlsLog;

// Keeps lines from different threads from interleaving on stderr.
std::mutex logMutex;

// Replaces every byte outside printable ASCII with '?', so a line break in a path cannot split the
// log line. Longer text is cut to max characters plus "...", so with max 80 the result has at most
// 83.
std::string Printable(const std::string& s, size_t max) {
    std::string out;
    for (char c : s.substr(0, max)) out.push_back(c >= 0x20 && c < 0x7f ? c : '?');
    if (s.size() > max) out += "...";
    return out;
}

void WriteLog(const httplib::Request& req, const httplib::Response& res) {
    auto us = tlsLog.start == Clock::time_point{}
                  ? 0
                  : std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - tlsLog.start).count();
    std::string player = tlsLog.player ? std::to_string(tlsLog.player) : "-";
    // Used when no handler set a result, for instance when the library refuses a request itself.
    std::string result = tlsLog.result.empty() ? (res.status < 400 ? "ok" : "refused") : tlsLog.result;
    char line[512];
    int n = std::snprintf(line, sizeof line, "%s %s player=%s device=%s %d %s %lldus\n",
                          Printable(req.method, 10).c_str(), Printable(req.path, 80).c_str(), player.c_str(),
                          tlsLog.device.c_str(), res.status, Printable(result, 120).c_str(),
                          static_cast<long long>(us));
    {
        std::lock_guard lock(logMutex);
        // snprintf returns the length it would have needed, which may exceed the buffer, so the
        // write is limited to the 511 characters that can be there.
        std::fwrite(line, 1, static_cast<size_t>(std::min<int>(n, sizeof line - 1)), stderr);
    }
    tlsLog = LogContext{};
}

// Tests prefixes of the textual peer address. The third form is an IPv4 loopback client as seen by
// an IPv6 socket.
bool FromLoopback(const httplib::Request& req) {
    const auto& a = req.remote_addr;
    return a.rfind("127.", 0) == 0 || a == "::1" || a.rfind("::ffff:127.", 0) == 0;
}

// Overwrites whatever reply is already in res, so it serves both before and after the service has
// run. Delay changes nothing here, because the handlers do the sleeping.
void ApplyFault(const Fault& f, httplib::Response& res) {
    switch (f.kind) {
        case Fault::Kind::Delay:
            break;
        case Fault::Kind::Status500:
            res.status = 500;
            res.body.clear();
            break;
        case Fault::Kind::Empty:
            res.status = 200;
            res.set_content("", "application/json");
            break;
        case Fault::Kind::Malformed:
            res.status = 200;
            // Stops after a colon, so any JSON parser must reject it even though the status is
            // 200.
            res.set_content("{\"sumCash\":1.5,\"currentGold\":", "application/json");
            break;
        case Fault::Kind::Notice:
            res.status = 200;
            res.set_content(GameService::Notice(f.text), "text/plain; charset=utf-8");
            break;
    }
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

}  // namespace

HttpFrontend::HttpFrontend(const ServerOptions& options, const DataDir& dir, GameService& service, ServerClock& clock)
    : options_(options), dir_(dir), service_(service), clock_(clock) {}

// Defined here because the header only forward-declares httplib::Server, and unique_ptr needs the
// complete type to delete it.
HttpFrontend::~HttpFrontend() = default;

std::string HttpFrontend::BaseUrl() const {
    std::string host = options_.bind.find(':') != std::string::npos ? "[" + options_.bind + "]" : options_.bind;
    return std::string(options_.http ? "http" : "https") + "://" + host + ":" + std::to_string(port_);
}

bool HttpFrontend::Bind(std::string& error) {
    if (options_.http) {
        server_ = std::make_unique<httplib::Server>();
    } else {
        auto files = CertificateAuthority::FilesIn(dir_.Root());
        auto ssl = std::make_unique<httplib::SSLServer>(files.serverCert.c_str(), files.serverKey.c_str());
        if (!ssl->is_valid()) {
            error = "cannot load " + files.serverCert.string();
            return false;
        }
        SSL_CTX_set_min_proto_version(ssl->ssl_context(), TLS1_2_VERSION);
        server_ = std::move(ssl);
    }
    int threads = options_.threads;
    // A kept-alive connection occupies its pool thread until it closes or idles out, so this
    // number limits the connections served at once, and the short timeouts below free threads
    // again.
    server_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    server_->set_keep_alive_max_count(100000);
    server_->set_keep_alive_timeout(5);
    server_->set_read_timeout(5);
    server_->set_write_timeout(5);
    server_->set_payload_max_length(64 * 1024);
    server_->set_tcp_nodelay(true);
    // Replaces the library's own socket setup, so address reuse has to be set here; it lets a
    // restarted server bind while old connections linger. The descriptor is remembered for the
    // second listen() below.
    server_->set_socket_options([this](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listenFd_ = sock;
    });
    Route();
    if (options_.bind.find(':') != std::string::npos) server_->set_address_family(AF_INET6);
    if (options_.port == 0) {
        port_ = server_->bind_to_any_port(options_.bind);
        // A failed bind may return a negative number; both branches report failure as 0.
        if (port_ <= 0) port_ = 0;
    } else {
        port_ = server_->bind_to_port(options_.bind, options_.port) ? options_.port : 0;
    }
    if (port_ == 0) {
        error = "cannot listen on " + options_.bind + ":" + std::to_string(options_.port);
        return false;
    }
    // The library listens with a backlog of 5; a burst of connecting clients
    // would see dropped SYNs and one-second retries. Linux takes a second
    // listen() as a new backlog.
    if (listenFd_ >= 0) ::listen(listenFd_, 1024);
    // Comes after binding because the base URL contains the port, which with port 0 is known only
    // now. Handlers use config_ unchecked, which works because no request is served before Serve.
    config_ = std::make_unique<ConfigDocument>(dir_.GameConfig().string(), BaseUrl());
    return true;
}

void HttpFrontend::Route() {
    auto& s = *server_;
    s.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        tlsLog = LogContext{};
        tlsLog.start = Clock::now();
        // Unhandled lets normal routing continue; this handler only starts the log record.
        return httplib::Server::HandlerResponse::Unhandled;
    });
    s.set_logger(WriteLog);

    s.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        if (!ConfigDocument::Matches(req.path)) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            tlsLog.result = "not found";
            return;
        }
        // The configuration document has faults of its own path too, so the
        // game's loader can be shown a broken or slow download.
        std::optional<Fault> fault = options_.debug ? faults_.Take(req.path) : std::nullopt;
        // A delay only postpones the real document, while the other kinds below replace it.
        if (fault && fault->kind == Fault::Kind::Delay)
            std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMs));
        if (fault && fault->kind != Fault::Kind::Delay) {
            ApplyFault(*fault, res);
            res.set_header("Cache-Control", "no-store");
            tlsLog.result = std::string("fault ") + KindName(fault->kind);
            return;
        }
        ConfigReply r = config_->Serve();
        res.status = r.status;
        res.set_header("Cache-Control", "no-store");
        res.set_content(r.body, r.status == 200 ? "application/json" : "text/plain");
        tlsLog.result = r.logResult;
    });

    s.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
        std::string path = GameService::NormalizePath(req.path);
        // Without --debug, or from another host, these paths go on to the service like any other.
        if (options_.debug && path.rfind("/debug/", 0) == 0 && FromLoopback(req)) {
            std::string out;
            int status = 200;
            HandleDebug(path, req.body, out, status);
            res.status = status;
            res.set_content(out, "application/json");
            tlsLog.result = status == 200 ? "ok" : out;
            return;
        }
        ServiceRequest sr;
        sr.path = req.path;
        sr.body = req.body;
        if (req.has_header("deviceudid")) {
            sr.deviceUdid = req.get_header_value("deviceudid");
            tlsLog.device = GameService::DeviceKey(*sr.deviceUdid).substr(0, 8);
        }
        if (req.has_header("gamePackage")) sr.gamePackage = req.get_header_value("gamePackage");

        // Looked up by the normalised path, so a fault set for "/b/shop" also hits "//b/shop".
        std::optional<Fault> fault = options_.debug ? faults_.Take(path) : std::nullopt;
        if (fault && fault->kind == Fault::Kind::Delay)
            std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMs));
        // The service is skipped, so the store stays as it was and a retry starts from the same
        // state.
        if (fault && !fault->after && fault->kind != Fault::Kind::Delay) {
            ApplyFault(*fault, res);
            tlsLog.result = std::string("fault ") + KindName(fault->kind);
            return;
        }
        ServiceReply reply = service_.HandlePost(sr);
        res.status = reply.status;
        bool notice = reply.body.rfind("TIPS", 0) == 0;
        res.set_content(reply.body, notice ? "text/plain; charset=utf-8" : "application/json");
        tlsLog.player = reply.playerId;
        tlsLog.result = reply.logResult;
        // The service has already done its work, so the client sees a failure although the change
        // may be stored. This is how a lost reply is reproduced.
        if (fault && fault->after) {
            ApplyFault(*fault, res);
            tlsLog.result += std::string(", then fault ") + KindName(fault->kind);
        }
    });
}

void HttpFrontend::HandleDebug(const std::string& path, const std::string& body, std::string& out, int& status) {
    auto doc = nlohmann::json::parse(body, nullptr, false);
    if (path == "/debug/fault") {
        std::string error = faults_.Set(doc);
        status = error.empty() ? 200 : 400;
        out = error.empty() ? R"({"ok":true})" : nlohmann::json{{"error", error}}.dump();
    } else if (path == "/debug/clock") {
        // A missing advanceSeconds is allowed: "{}" just reads the clock. Invalid JSON parses to a
        // value that is not an object and is refused below.
        auto it = doc.is_object() ? doc.find("advanceSeconds") : doc.end();
        constexpr int64_t kTenYears = 10LL * 366 * 24 * 3600;
        // The type is tested before the value is read. The clock can only move forward, by at most
        // 10 * 366 days, or 316224000 seconds, per request.
        if (!doc.is_object() || (it != doc.end() && (!it->is_number_integer() || it->get<int64_t>() < 0 ||
                                                     it->get<int64_t>() > kTenYears))) {
            status = 400;
            out = R"({"error":"advanceSeconds must be a whole number of seconds, 0 or more"})";
            return;
        }
        if (it != doc.end()) clock_.Advance(it->get<int64_t>());
        out = nlohmann::json{{"now", clock_.NowMs()}}.dump();
    } else {
        status = 404;
        out = R"({"error":"not found"})";
    }
}

// Blocks the calling thread, and needs a successful Bind because server_ is not checked.
bool HttpFrontend::Serve() { return server_->listen_after_bind(); }

void HttpFrontend::Stop() {
    if (server_) server_->stop();
}

}  // namespace morvelith::server
