/*
 * Runs asynchronous requests on one shared curl multi handle and hands each outcome to a promise
 * or a callback. Starting a request puts an entry in a table; the per-frame pump drops abandoned
 * entries, lets curl advance, collects what finished and delivers it after taking it out of the
 * table. Requests that could not be sent join the same finished list, so callers get one delivery
 * path. The table belongs to the main thread, while blocking requests use their own curl handle
 * and share only the settings and a cancellation counter.
 */
#include "engine/net/Http.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/net/detail/CurlGlobal.h"
#include "engine/net/detail/HttpSettings.h"
#include "engine/net/detail/Transfer.h"

namespace engine::net {

using detail::HttpSettings;
using detail::Transfer;

Request Request::Get(std::string url) {
    Request r;
    r.url = std::move(url);
    return r;
}

Request Request::Post(std::string url, std::string body) {
    Request r;
    r.method = "POST";
    r.url = std::move(url);
    r.body = std::move(body);
    return r;
}

// Appends without replacing, so the same name given twice is kept twice. The reference returned
// for chaining dies with a temporary Request at the end of the full expression.
Request& Request::Header(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

Request& Request::Timeout(int ms) {
    timeoutMs = ms;
    return *this;
}

// The pointer refers into this response's headers, so it is valid only while they live unchanged.
// Names of different length never match, and the cast matters because tolower is undefined for
// negative char values.
const std::string* Response::Header(std::string_view name) const {
    for (auto& [n, v] : headers)
        if (std::equal(n.begin(), n.end(), name.begin(), name.end(),
                       [](char a, char b) { return std::tolower((unsigned char)a) == std::tolower((unsigned char)b); }))
            return &v;
    return nullptr;
}

// The base is built first and copies the error text, so moving the response afterwards loses
// nothing.
HttpError::HttpError(Response response) : std::runtime_error(response.error), response_(std::move(response)) {}

namespace {

// As browsers do: more requests to one host wait inside curl for a free
// connection (their time-out runs meanwhile).
constexpr long kMaxHostConnections = 6;

// Holds either a promise (Fetch) or a callback (Send). hasOwner is needed because an expired
// weak_ptr looks the same as one that was never set, and a request without an owner must not count
// as abandoned.
struct Entry {
    std::unique_ptr<Transfer> transfer;
    bool inMulti = false;
    bool hasOwner = false;
    std::weak_ptr<engine::detail::Handle> owner;
    Http::Callback callback;
    std::optional<Promise<Response>> promise;

    // Nobody would see the result any more.
    bool Abandoned() const { return (hasOwner && !Alive(owner)) || (promise && promise->Abandoned()); }
};

// entries owns the requests; finished only points into it, so an entry listed there must not be
// freed before the list is cleared.
struct Client {
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Entry>> entries;
    std::vector<Entry*> finished;  // in the order they finished
    std::atomic<int> inFlight{0};
    uint64_t generation = 0;  // bumped by CancelAll
};

Client& C() {
    static Client* c = new Client();  // outlives every static that might still cancel
    return *c;
}

// Transfers on other threads watch this by address, so it has to outlive them and be atomic.
std::atomic<uint64_t> blockingEpoch{0};

// Created on first use and again after a cleanup has set it to null. May return null when curl
// cannot make one.
CURLM* Multi() {
    Client& c = C();
    if (!c.multi) {
        detail::EnsureCurl();
        c.multi = curl_multi_init();
        if (c.multi) curl_multi_setopt(c.multi, CURLMOPT_MAX_HOST_CONNECTIONS, kMaxHostConnections);
    }
    return c.multi;
}

void Start(std::unique_ptr<Entry> e) {
    Client& c = C();
    Transfer& t = *e->transfer;
    if (t.Prepare(HttpSettings::Snapshot())) {
        // Lets the pump get from curl's handle back to the entry. Moving the unique_ptr into the
        // table does not change this address.
        curl_easy_setopt(t.handle(), CURLOPT_PRIVATE, e.get());
        CURLM* multi = Multi();
        CURLMcode mc = multi ? curl_multi_add_handle(multi, t.handle()) : CURLM_OUT_OF_MEMORY;
        if (mc == CURLM_OK)
            e->inMulti = true;
        else
            t.Fail(Failure::Transport, curl_multi_strerror(mc));
    }
    // A request refused before sending is delivered like any other, at the
    // next pre-Update phase, never from inside this call.
    if (!e->inMulti) c.finished.push_back(e.get());
    c.entries.push_back(std::move(e));
    ++c.inFlight;
}

// Must come before the entry is destroyed, since curl must not keep an easy handle that is being
// freed. A second call does nothing.
void Remove(Entry& e) {
    if (e.inMulti) curl_multi_remove_handle(C().multi, e.transfer->handle());
    e.inMulti = false;
}

void Deliver(Entry& e) {
    Response r = e.transfer->TakeResponse();
    // Read now because the transfer is released before any callback runs, and the text is still
    // needed for the log.
    const std::string what = e.transfer->Describe();
    e.transfer.reset();
    if (e.promise) {
        if (r.ok())
            e.promise->SetValue(std::move(r));
        else
            e.promise->SetError(HttpError(std::move(r)));
        return;
    }
    // Checked again at this point: an earlier callback in the same batch may have destroyed the
    // owner.
    if (!e.callback || (e.hasOwner && !Alive(e.owner))) return;
    try {
        // Exceptions end here, so one failing callback does not keep the rest of the batch from
        // being delivered.
        e.callback(std::move(r));
    } catch (const std::exception& ex) {
        Log::Exception("Callback of " + what + " threw: " + ex.what());
    } catch (...) {
        Log::Exception("Callback of " + what + " threw an unknown exception");
    }
}

// A reset drops every transfer and the connections kept for reuse.
const bool resetHook = Engine::AddResetHook([] {
    // First detaches every transfer, which has to happen before the multi handle is cleaned up.
    Http::CancelAll();
    if (C().multi) {
        curl_multi_cleanup(C().multi);
        C().multi = nullptr;
    }
});
const bool pumpSystem = Engine::AddSystem(SystemPhase::PreUpdate, &Http::Pump);
// A transfer in flight keeps the real-time loop at full rate, so its reply
// is delivered in the frame after it arrived rather than at the idle tick.
const bool frameDemand =
    Engine::AddFrameDemand([] { return Http::InFlight() > 0 ? 0.0 : Engine::kNever; });

}  // namespace

Future<Response> Http::Fetch(Request request) {
    auto e = std::make_unique<Entry>();
    e->transfer = std::make_unique<Transfer>(std::move(request));
    e->promise.emplace();
    // Taken before Start, which moves the entry away.
    Future<Response> f = e->promise->GetFuture();
    Start(std::move(e));
    return f;
}

void Http::Send(Request request, Object* owner, Callback done) {
    auto e = std::make_unique<Entry>();
    e->transfer = std::make_unique<Transfer>(std::move(request));
    if (owner) {
        e->owner = owner->handle();
        e->hasOwner = true;
    }
    e->callback = std::move(done);
    Start(std::move(e));
}

int Http::InFlight() { return C().inFlight.load(std::memory_order_relaxed); }

void Http::Pump() {
    Client& c = C();
    if (c.entries.empty()) return;

    // Give up what nobody waits for: the request is cancelled on the wire.
    for (auto& e : c.entries)
        if (e->inMulti && e->Abandoned()) {
            // Only entries still inside curl are dropped here. A request refused at the start is
            // already in the finished list, and freeing it would leave a dangling pointer there.
            Remove(*e);
            e.reset();
        }
    if (std::erase(c.entries, nullptr) > 0) c.inFlight = int(c.entries.size());

    if (c.multi) {
        int running = 0;
        curl_multi_perform(c.multi, &running);
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(c.multi, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            Entry* e = nullptr;
            curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &e);
            if (!e) continue;
            // The message is read before Remove, because curl invalidates it once the handle is
            // taken out.
            e->transfer->Finish(m->data.result);
            Remove(*e);
            c.finished.push_back(e);
        }
    }
    if (c.finished.empty()) return;

    // Out of the table before anything is called: callbacks may send more
    // requests or cancel everything.
    std::vector<std::unique_ptr<Entry>> batch;
    batch.reserve(c.finished.size());
    for (Entry* f : c.finished) {
        // Keeps the order of finishing. With entries A, B, C and finished C, A, the batch becomes
        // C, A; the emptied slots are erased below, leaving B and a count of 1.
        auto it = std::find_if(c.entries.begin(), c.entries.end(), [f](auto& e) { return e.get() == f; });
        if (it == c.entries.end()) continue;
        batch.push_back(std::move(*it));
    }
    c.finished.clear();
    std::erase(c.entries, nullptr);
    c.inFlight = int(c.entries.size());

    // The batch is no longer in the table, so CancelAll cannot reach it; the changed number is
    // what stops the remaining deliveries.
    const uint64_t generation = c.generation;
    for (auto& e : batch) {
        if (c.generation != generation) break;  // a callback cancelled everything
        Deliver(*e);
    }
}

void Http::CancelAll() {
    Client& c = C();
    ++c.generation;
    ++blockingEpoch;
    // Moved out first, so that a request started while the promises below are being failed lands
    // in the emptied table and is not swept up. Entries with a callback are just destroyed.
    auto entries = std::move(c.entries);
    c.entries.clear();
    c.finished.clear();
    c.inFlight = 0;
    for (auto& e : entries) {
        Remove(*e);
        if (e->promise) {
            e->transfer->Fail(Failure::Cancelled, "cancelled");
            e->promise->SetError(HttpError(e->transfer->TakeResponse()));
        }
    }
}

Response Http::FetchBlocking(const Request& request) {
    // Local to the calling thread: neither the table nor the multi handle is touched, so the pump
    // never sees this request.
    Transfer t(request);
    if (!t.Prepare(HttpSettings::Snapshot())) return t.TakeResponse();
    t.CancelWhenChanged(&blockingEpoch);
    t.Finish(curl_easy_perform(t.handle()));
    return t.TakeResponse();
}

bool Http::CloseIdleConnections() {
    Client& c = C();
    // The multi handle owns the idle connections, and it may only be destroyed with no transfer
    // attached. The next request creates a new one.
    if (!c.entries.empty()) return false;
    if (c.multi) {
        curl_multi_cleanup(c.multi);
        c.multi = nullptr;
    }
    return true;
}

void Http::SetOffline(bool offline) { HttpSettings::SetOffline(offline); }

bool Http::IsOffline() { return HttpSettings::Snapshot().offline; }

bool Http::SetExtraCaFile(const std::string& path) {
    if (path.empty()) {
        HttpSettings::SetExtraCaPem(nullptr);
        return true;
    }
    // Cleared before reading, so every failing return below leaves no earlier certificate in
    // force.
    HttpSettings::SetExtraCaPem(nullptr);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        Log::Error("Http: cannot read the CA file " + path);
        return false;
    }
    std::string pem = text.str();
    // Looks only for the PEM marker and does not parse the certificate. An empty file also ends up
    // here.
    if (pem.find("-----BEGIN CERTIFICATE-----") == std::string::npos) {
        Log::Error("Http: no certificate in the CA file " + path);
        return false;
    }
    HttpSettings::SetExtraCaPem(std::make_shared<const std::string>(std::move(pem)));
    return true;
}

}  // namespace engine::net
