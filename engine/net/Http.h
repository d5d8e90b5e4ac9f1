// The game's one HTTP client, on libcurl's multi interface. Transfers run
// beside the frame: each frame's pre-Update phase advances them without
// blocking and delivers the finished ones, so a reply is seen in the frame
// after it arrived. Three forms:
//
//   // in a routine: the response, or an HttpError thrown at the co_await
//   Response r = co_await Http::Fetch(Request::Get(url));
//   // a callback, keyed by an owner: an owner destroyed first cancels the
//   // request and the callback never runs
//   Http::Send(Request::Post(url, json).Header("deviceudid", id), this, [](Response r) { ... });
//   // on a worker thread, for work that must not touch game state
//   Response r = Http::FetchBlocking(request);
//
// Every failure is a Response that is not ok(): status >= 400 and every
// transport error (refused connection, name lookup, TLS, time-out, a reply
// over the size cap), with a readable error text and the status when there
// was one. Safety is fixed, not configured: TLS peer and host verification
// always on (system roots, plus one optional extra CA file for a local
// server's own CA), plain http only to loopback (127.0.0.0/8, ::1,
// localhost; anything else fails before sending), no redirects followed, no
// proxy for loopback, replies capped in size.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Future.h"

namespace engine {
class Object;
}

namespace engine::net {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct Request {
    static constexpr size_t kDefaultMaxResponseBytes = size_t(1) << 20;
    static constexpr int kDefaultTimeoutMs = 10'000;

    std::string method = "GET";
    std::string url;
    HttpHeaders headers;
    std::string body;  // sent as is; no content type unless a header gives one
    int timeoutMs = kDefaultTimeoutMs;  // the whole transfer, connecting included
    size_t maxResponseBytes = kDefaultMaxResponseBytes;

    static Request Get(std::string url);
    static Request Post(std::string url, std::string body);
    Request& Header(std::string name, std::string value);
    Request& Timeout(int ms);
};

enum class Failure : uint8_t {
    None,
    HttpStatus,  // the server answered with status >= 400
    Refused,     // not sent: a bad address, plain http beyond loopback, a bad header
    Resolve,
    Connect,
    Tls,
    Timeout,
    TooLarge,
    Cancelled,
    Transport,  // any other transport error
};

struct Response {
    int status = 0;  // 0 when no HTTP reply came
    HttpHeaders headers;
    std::string body;
    Failure failure = Failure::None;
    std::string error;  // readable text of the failure; empty when ok

    bool ok() const { return failure == Failure::None; }
    // The first header of that name (names compare without case), or null.
    const std::string* Header(std::string_view name) const;
};

// What `co_await Http::Fetch(...)` throws for a failed request.
class HttpError : public std::runtime_error {
public:
    explicit HttpError(Response response);
    Failure failure() const { return response_.failure; }
    int status() const { return response_.status; }
    const Response& response() const { return response_; }

private:
    Response response_;
};

class Http {
public:
    using Callback = std::function<void(Response)>;

    // Main thread. The transfer is dropped if the future is dropped first
    // (the awaiting routine's owner destroyed).
    static Future<Response> Fetch(Request request);
    // Main thread. `done` runs once, in a pre-Update phase, unless `owner`
    // (may be null: no owner) is destroyed first, which cancels the request.
    static void Send(Request request, Object* owner, Callback done);
    // Requests started and not yet delivered (the loop stays awake for them).
    static int InFlight();
    // Drops every transfer without a callback (Engine::Reset does this);
    // blocking requests running on other threads end as cancelled.
    static void CancelAll();

    // Any thread; blocks until done. For a worker thread's upload.
    static Response FetchBlocking(const Request& request);

    // An extra CA certificate file (PEM) trusted beside the system roots for
    // every later request; empty clears it. False, logged, when the file
    // cannot be read or holds no certificate (the setting is then cleared).
    static bool SetExtraCaFile(const std::string& path);

    // Closes the connections kept open for reuse, when no transfer is in
    // flight (false otherwise): a server that is about to stop need not wait
    // for their keep-alive to run out. Main thread.
    static bool CloseIdleConnections();

    // Offline: every later request fails as Refused before anything is
    // sent (the game's --offline). Any thread.
    static void SetOffline(bool offline);
    static bool IsOffline();

    // The pre-Update system: advances transfers and delivers finished ones.
    static void Pump();
};

}  // namespace engine::net
