/*
 * Tests the HTTP client end to end against servers running on loopback in the same process. A test
 * starts a request as a callback, as an awaited routine or as a blocking call, then runs frames
 * with short real sleeps until the reply is delivered, because frames advance the first two forms
 * while the server answers on real time. The plain fixture shares a gate and a hit counter with
 * its handlers, so a test can hold a reply back or prove that nothing was sent. The TLS fixture
 * makes its certificates once for the suite, starts three servers for each test and resets the
 * trust settings afterwards.
 */
#include "engine/net/Http.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/net/detail/HttpSettings.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestCertificates.h"

using namespace engine;
using namespace engine::net;
using namespace std::chrono_literals;

namespace {

// Has no behaviour of its own: it gives the tests a component on which to start their routines.
struct Host : Component {};

// Holds the slow handler until the test lets it go (or 5 s pass).
class Gate {
public:
    std::atomic<int> waiting{0};  // requests that reached it
    // Counts the request before blocking, so a test that polls the counter knows the handler has
    // been entered. The predicate makes an already open gate return at once and ignores spurious
    // wake-ups.
    void Wait() {
        ++waiting;
        std::unique_lock lock(m_);
        cv_.wait_for(lock, 5s, [this] { return open_; });
    }
    // Sets the flag under the lock, so a handler between testing it and going to sleep cannot miss
    // the wake-up. The gate never closes again, which makes a second call harmless.
    void Open() {
        std::lock_guard lock(m_);
        open_ = true;
        cv_.notify_all();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool open_ = false;
};

// Echo, status, slow, sized and redirecting handlers.
void AddHandlers(httplib::Server& s, Gate& gate, std::atomic<int>& echoHits) {
    // Replies with method, X-Token, content type and body joined by bars, so one string comparison
    // checks all that arrived. A PUT of {} with a JSON type and no token reads
    // "PUT||application/json|{}". The counter is captured by reference, so the three registered
    // copies of this handler add to the same one.
    auto echo = [&echoHits](const httplib::Request& q, httplib::Response& r) {
        ++echoHits;
        std::string type = q.has_header("Content-Type") ? q.get_header_value("Content-Type") : "none";
        r.set_header("X-Reply", "yes");
        r.set_content(q.method + "|" + q.get_header_value("X-Token") + "|" + type + "|" + q.body, "text/plain");
    };
    s.Get("/echo", echo);
    s.Post("/echo", echo);
    s.Put("/echo", echo);
    s.Get(R"(/status/(\d+))", [](const httplib::Request& q, httplib::Response& r) {
        r.status = std::stoi(q.matches[1]);
        r.set_content("status body", "text/plain");
    });
    s.Get("/slow", [&gate](const httplib::Request&, httplib::Response& r) {
        gate.Wait();
        r.set_content("late", "text/plain");
    });
    s.Get(R"(/big/(\d+))", [](const httplib::Request& q, httplib::Response& r) {
        r.set_content(std::string(std::stoul(q.matches[1]), 'x'), "application/octet-stream");
    });
    s.Get(R"(/chunked/(\d+))", [](const httplib::Request& q, httplib::Response& r) {
        const size_t total = std::stoul(q.matches[1]);
        // The provider is called again with the offset reached so far until it reports done. For a
        // total of 300000 it writes four chunks of 65536 bytes and a last one of 37856. A chunked
        // reply announces no total length, so a size cap has to be noticed while the body arrives.
        r.set_chunked_content_provider("application/octet-stream", [total](size_t offset, httplib::DataSink& sink) {
            if (offset >= total) {
                sink.done();
                return true;
            }
            std::string chunk(std::min<size_t>(64 * 1024, total - offset), 'y');
            return sink.write(chunk.data(), chunk.size());
        });
    });
    s.Get("/redirect", [](const httplib::Request&, httplib::Response& r) {
        // Points at /echo, whose hits are counted, so a client that followed the redirect would
        // show up in the counter.
        r.status = 302;
        r.set_header("Location", "/echo");
    });
}

class HttpTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The handlers are registered before the server starts, so no request can meet a routing
        // table that is still being filled.
        AddHandlers(web.server(), gate, echoHits);
        web.Start();
    }
    void TearDown() override {
        // Opens the gate first, since a request that timed out or was cancelled can leave its
        // handler waiting on the server side, where it would otherwise sit out the rest of its 5
        // s.
        gate.Open();
        EngineTest::TearDown();
    }

    // Frames with real time between them until `done` (or 5 s).
    bool RunUntilReal(const std::function<bool()>& done) {
        // The deadline uses the steady clock, so a change of system time cannot shorten or stretch
        // it. The condition is tested before the first frame, so one that already holds costs no
        // frame at all.
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Frames(1);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    // Turns the callback form into a plain call: it sends without an owner, then runs frames until
    // the callback has filled the local optional. Main thread only, as Send and the frames are.
    Response Run(Request request) {
        std::optional<Response> got;
        Http::Send(std::move(request), nullptr, [&got](Response r) { got = std::move(r); });
        if (!RunUntilReal([&] { return got.has_value(); })) ADD_FAILURE() << "never delivered";
        return got.value_or(Response{});
    }

    // The gate and the counter are declared before the server because its handlers refer to both:
    // members are destroyed in reverse order, so the server goes first.
    Gate gate;
    std::atomic<int> echoHits{0};
    testsupport::LoopbackHttpServer web;
};

TEST_F(HttpTest, GetAndPostCarryHeadersAndBodyAndAnswerBeforeUpdate) {
    struct Updater : Component {
        std::vector<std::string>* log = nullptr;
        void Update() override { log->push_back("update " + std::to_string(Time::frameCount)); }
    };
    std::vector<std::string> log;
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    GameObject::Create("U")->AddComponent<Updater>()->log = &log;
    std::vector<Response> got;
    // The explicit length of 12 keeps the zero byte and what follows it; built from the bare
    // literal, the string would end after "a".
    const std::string binary("a\0b\r\n{\"k\":1}", 12);
    // The closure needs a name that outlives the routine: a coroutine lambda reaches its captures
    // through the closure object, not through its own frame, so a temporary would leave them
    // dangling after the first suspension.
    auto r = [&]() -> Routine {
        got.push_back(co_await Http::Fetch(Request::Get(web.Url("/echo?x=1")).Header("X-Token", "t1")));
        log.push_back("reply in frame " + std::to_string(Time::frameCount));
        got.push_back(co_await Http::Fetch(Request::Post(web.Url("/echo"), binary).Header("X-Token", "t2")));
        Request put = Request::Post(web.Url("/echo"), "{}").Header("Content-Type", "application/json");
        // Given in lower case on purpose: the echo below must show PUT, so the client has to send
        // the method in capitals.
        put.method = "put";
        got.push_back(co_await Http::Fetch(put));
    };
    host->StartCoroutine(r());
    ASSERT_TRUE(RunUntilReal([&] { return got.size() == 3; }));
    EXPECT_EQ(got[0].status, 200);
    EXPECT_EQ(got[0].body, "GET|t1|none|");
    ASSERT_NE(got[0].Header("x-reply"), nullptr) << "header names compare without case";
    EXPECT_EQ(*got[0].Header("X-REPLY"), "yes");
    EXPECT_EQ(got[1].body, "POST|t2|none|" + binary) << "raw bytes, and no content type made up";
    EXPECT_EQ(got[2].body, "PUT||application/json|{}");
    for (auto& g : got) EXPECT_TRUE(g.ok()) << g.error;
    // The reply resumed its routine in the pre-Update phase, before Update.
    auto at = std::find_if(log.begin(), log.end(), [](auto& l) { return l.starts_with("reply in frame"); });
    ASSERT_NE(at, log.end());
    ASSERT_NE(at + 1, log.end());
    // "reply in frame " is 15 characters long, so substr(15) leaves the frame number. A reply
    // logged in frame 7 must be followed directly by "update 7"; had the routine resumed after
    // Update, the next entry would carry the following frame's number.
    EXPECT_EQ(*(at + 1), "update " + at->substr(15));
    EXPECT_EQ(Http::InFlight(), 0);
}

TEST_F(HttpTest, FailuresCarryAReadableErrorAndTheStatus) {
    struct Case {
        Request request;
        Failure failure;
        int status;
        std::string text;  // in the error text
    };
    const std::string refused = "http://127.0.0.1:" + std::to_string(testsupport::LoopbackHttpServer::UnusedPort());
    // The cap is tested at its edge, with a body of 4096 bytes against a limit of 4095. The
    // chunked case passes its limit of 200000 in the fourth chunk, as three hold 196608 bytes.
    // Both still expect status 200, because the reply had begun before it was cut off.
    Request small = Request::Get(web.Url("/big/4096"));
    small.maxResponseBytes = 4095;
    Request chunked = Request::Get(web.Url("/chunked/300000"));
    chunked.maxResponseBytes = 200000;
    std::vector<Case> cases = {
        {Request::Get(web.Url("/status/404")), Failure::HttpStatus, 404, "GET " + web.Url("/status/404") + ": HTTP status 404"},
        {Request::Get(web.Url("/status/500?secret=1")), Failure::HttpStatus, 500, "HTTP status 500"},
        {Request::Get(web.Url("/slow")).Timeout(300), Failure::Timeout, 0, "timed out after 300 ms"},
        {Request::Get(refused + "/x"), Failure::Connect, 0, "could not connect"},
        {Request::Get(web.Url("/big/1100000")), Failure::TooLarge, 200, "larger than 1048576 bytes"},
        {small, Failure::TooLarge, 200, "larger than 4095 bytes"},
        {chunked, Failure::TooLarge, 200, "larger than 200000 bytes"},
        {Request::Get(web.Url("/big/524288")), Failure::None, 200, ""},
        {Request::Get(web.Url("/chunked/524288")), Failure::None, 200, ""},
    };
    // All at once: the slowest (the time-out) sets the pace.
    std::vector<std::optional<Response>> got(cases.size());
    // The index is captured by value because the callbacks run long after the loop variable has
    // gone. The vector already has its final size, so the references into it stay valid.
    for (size_t i = 0; i < cases.size(); ++i)
        Http::Send(cases[i].request, nullptr, [&got, i](Response r) {
            EXPECT_FALSE(got[i]) << "delivered twice";
            got[i] = std::move(r);
        });
    ASSERT_TRUE(RunUntilReal([&] { return Http::InFlight() == 0; }));
    for (size_t i = 0; i < cases.size(); ++i) {
        ASSERT_TRUE(got[i]) << i;
        const Response& r = *got[i];
        EXPECT_EQ(r.failure, cases[i].failure) << i << " " << r.error;
        EXPECT_EQ(r.status, cases[i].status) << i;
        EXPECT_NE(r.error.find(cases[i].text), std::string::npos) << i << " " << r.error;
        // The second case carries "secret" in its query, so this check fails if an error text
        // quotes the full URL.
        EXPECT_EQ(r.error.find("secret"), std::string::npos) << "no query in error texts";
        if (r.ok()) {
            EXPECT_EQ(r.body.size(), 524288u);
        }
    }
    EXPECT_EQ(got[0]->body, "status body") << "the body of an error reply is kept";

    // Through co_await the failure is an HttpError.
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    std::optional<HttpError> error;
    auto r = [&]() -> Routine {
        try {
            co_await Http::Fetch(Request::Get(web.Url("/status/404")));
        } catch (const HttpError& e) {
            // The exception is copied out, as the caught object does not outlive the handler and
            // the checks run later on the main path.
            error = e;
        }
    };
    host->StartCoroutine(r());
    ASSERT_TRUE(RunUntilReal([&] { return error.has_value(); }));
    EXPECT_EQ(error->status(), 404);
    EXPECT_EQ(error->failure(), Failure::HttpStatus);
    EXPECT_NE(std::string(error->what()).find("HTTP status 404"), std::string::npos);
}

TEST_F(HttpTest, PlainHttpBeyondLoopbackAndBadRequestsAreRefusedBeforeSending) {
    const std::string port = std::to_string(web.port());
    // Some hosts merely begin like a loopback name or address, so a prefix comparison would let
    // them through. The last three entries, and the bad method added below, aim at the running
    // /echo handler; for these the zero hit count proves that nothing was sent.
    std::vector<Request> refused = {
        Request::Get("http://example.com/config.json"),
        Request::Get("http://192.0.2.1/"),
        Request::Get("http://[2001:db8::1]/"),
        Request::Get("http://127.0.0.1.example.com/"),
        Request::Get("http://localhost.example/"),
        Request::Get("ftp://127.0.0.1:" + port + "/"),
        Request::Get("file:///etc/hosts"),
        Request::Get("not an address"),
        Request::Get(web.Url("/echo")).Header("X-Token", "a\r\nX-Injected: 1"),
        Request::Get(web.Url("/echo")).Header("Bad Name", "v"),
        Request::Get(web.Url("/echo")).Timeout(0),
    };
    Request badMethod = Request::Get(web.Url("/echo"));
    badMethod.method = "GET /x";
    refused.push_back(badMethod);
    int delivered = 0;
    for (size_t i = 0; i < refused.size(); ++i)
        Http::Send(refused[i], nullptr, [&delivered, i](Response r) {
            ++delivered;
            EXPECT_EQ(r.failure, Failure::Refused) << i << " " << r.error;
            EXPECT_FALSE(r.error.empty());
        });
    EXPECT_EQ(delivered, 0) << "never called back from inside Send";
    // A single frame is enough for all twelve, since a refusal involves no network wait; it still
    // goes through the normal delivery instead of calling back inside Send.
    Frames(1);
    EXPECT_EQ(delivered, int(refused.size()));
    EXPECT_EQ(echoHits, 0);

    // Loopback in its other spellings is allowed: localhost reaches the
    // server, ::1 is tried (nothing listens there) rather than refused.
    EXPECT_TRUE(Run(Request::Get("http://localhost:" + port + "/echo")).ok());
    EXPECT_EQ(Run(Request::Get("http://[::1]:" + port + "/echo")).failure, Failure::Connect);
    // FetchBlocking applies the same rules.
    EXPECT_EQ(Http::FetchBlocking(Request::Get("http://192.0.2.1/")).failure, Failure::Refused);
}

TEST_F(HttpTest, RedirectsAreNotFollowed) {
    Response r = Run(Request::Get(web.Url("/redirect")));
    // A 302 counts as success because only a status of 400 or more is a failure; the caller gets
    // the redirect itself, with its Location header unchanged.
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.status, 302);
    ASSERT_NE(r.Header("Location"), nullptr);
    EXPECT_EQ(*r.Header("Location"), "/echo");
    EXPECT_EQ(echoHits, 0);
}

TEST_F(HttpTest, ManyConcurrentRequestsEachDeliverOnce) {
    constexpr int kRequests = 50;
    std::vector<int> calls(kRequests, 0);
    std::vector<std::string> bodies(kRequests);
    for (int i = 0; i < kRequests; ++i) {
        Request q = i % 2 ? Request::Post(web.Url("/echo"), std::to_string(i)) : Request::Get(web.Url("/echo"));
        // The token repeats the index, so a reply handed to the wrong callback is noticed: request
        // 7 must read "POST|7|none|7" and request 8 "GET|8|none|".
        q.Header("X-Token", std::to_string(i));
        Http::Send(q, nullptr, [&, i](Response r) {
            ++calls[i];
            bodies[i] = r.ok() ? r.body : r.error;
        });
    }
    // Exact because no frame has run since the first Send, so nothing can have been delivered yet.
    EXPECT_EQ(Http::InFlight(), kRequests);
    ASSERT_TRUE(RunUntilReal([] { return Http::InFlight() == 0; }));
    for (int i = 0; i < kRequests; ++i) {
        EXPECT_EQ(calls[i], 1) << i;
        EXPECT_EQ(bodies[i], i % 2 ? "POST|" + std::to_string(i) + "|none|" + std::to_string(i)
                                   : "GET|" + std::to_string(i) + "|none|");
    }
}

TEST_F(HttpTest, OwnerGoneCancelsAndNeverCallsBack) {
    // The callbacks and the routine touch their component: ASan reports a
    // call into a destroyed one.
    struct Caller : Component {
        int replies = 0;
        // The address is taken by value so that the coroutine's frame holds its own copy; a
        // reference could dangle once the routine is suspended.
        Routine Await(std::string url) {
            Response r = co_await Http::Fetch(Request::Get(url));
            replies += r.ok() ? 1 : 100;
        }
    };
    auto* sender = GameObject::Create("Sender")->AddComponent<Caller>();
    auto* waiter = GameObject::Create("Waiter")->AddComponent<Caller>();
    auto* keeper = GameObject::Create("Keeper")->AddComponent<Caller>();
    Http::Send(Request::Get(web.Url("/slow")), sender, [sender](Response) { ++sender->replies; });
    waiter->StartCoroutine(waiter->Await(web.Url("/slow")));
    Http::Send(Request::Get(web.Url("/echo")), keeper, [keeper](Response) { ++keeper->replies; });
    // The count already includes the routine's request, so StartCoroutine has to run the routine
    // up to its first co_await before it returns.
    EXPECT_EQ(Http::InFlight(), 3);
    Frames(1);
    Destroy(sender->gameObject());
    Destroy(waiter->gameObject());
    Frames(2);
    EXPECT_TRUE(RunUntilReal([] { return Http::InFlight() == 0; })) << "cancelled without waiting for the server";
    EXPECT_EQ(keeper->replies, 1);
    // The held handlers may answer only now, after both owners are gone. The frames that follow
    // give a stray callback the chance to run and be caught.
    gate.Open();
    Frames(5);

    // A reset cancels whatever is in flight; nothing is called afterwards.
    int late = 0;
    Http::Send(Request::Get(web.Url("/echo")), nullptr, [&late](Response) { ++late; });
    Engine::Reset();
    EXPECT_EQ(Http::InFlight(), 0);
    // Gives the server time to answer, so that a transfer which survived the reset would be
    // delivered in the next frames and counted.
    std::this_thread::sleep_for(20ms);
    Frames(3);
    EXPECT_EQ(late, 0);
}

TEST_F(HttpTest, WorkerThreadFormRunsOffTheMainThread) {
    std::optional<Response> onWorker;
    std::thread::id workerId, answeredOn;
    std::thread worker([&] {
        workerId = std::this_thread::get_id();
        onWorker = Http::FetchBlocking(Request::Post(web.Url("/echo"), "report").Header("X-Token", "w"));
        answeredOn = std::this_thread::get_id();
    });
    // The frame loop goes on meanwhile with requests of its own.
    Response main = Run(Request::Get(web.Url("/echo")));
    // The join makes the worker's writes visible here, so its results are read only afterwards. No
    // fatal assertion may stand between starting a thread and joining it: leaving the test with a
    // joinable std::thread ends the whole program.
    worker.join();
    EXPECT_TRUE(main.ok());
    ASSERT_TRUE(onWorker);
    EXPECT_TRUE(onWorker->ok()) << onWorker->error;
    EXPECT_EQ(onWorker->body, "POST|w|none|report");
    EXPECT_EQ(answeredOn, workerId);

    // A reset ends a blocking request that is still running.
    std::optional<Response> cut;
    std::thread slow([&] { cut = Http::FetchBlocking(Request::Get(web.Url("/slow"))); });
    // Waits, for about 5 s at most, until the handler has entered the gate. The cancellation then
    // meets a request that is really under way, not one the thread has yet to start.
    for (int i = 0; i < 5000 && gate.waiting == 0; ++i) std::this_thread::sleep_for(1ms);
    Http::CancelAll();
    slow.join();
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->failure, Failure::Cancelled) << cut->error;
}

// HTTPS against CAs made for the test: a server certificate for localhost
// and 127.0.0.1, one for another name, and one under a second CA that
// stands in for the system roots.
class HttpsTest : public testsupport::EngineTest {
protected:
    static void SetUpTestSuite() {
        dir = engine::Application::persistentDataPath + "/tls";
        testsupport::TestCertificates certs(dir);
        // The chain stops at the first step that fails, and the order matters: each CA must exist
        // before it signs a server certificate. SetUp checks the result, since a fatal failure
        // there keeps the test body from running.
        made = certs.MakeCa("ca") && certs.MakeCa("roots") &&
               certs.MakeServer("server", "ca", {"localhost", "127.0.0.1"}) &&
               certs.MakeServer("other", "ca", {"other.test"}) &&
               certs.MakeServer("public", "roots", {"127.0.0.1"});
    }
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(made) << "openssl could not make the certificates";
        testsupport::TestCertificates certs(dir);
        for (auto [server, name] : {std::pair{&tls, "server"}, {&wrongName, "other"}, {&publicServer, "public"}}) {
            // Each server is built in place with its own certificate and key, which is why the
            // members are optionals: they stay empty until those files are known.
            server->emplace(certs.Pem(name), certs.Key(name));
            (*server)->server().Get("/hi", [](const httplib::Request&, httplib::Response& r) {
                r.set_content("secure", "text/plain");
            });
            (*server)->Start();
        }
    }
    void TearDown() override {
        // Both trust settings belong to the process, not to the fixture, so a test that left them
        // set would change what later tests trust. TearDown also runs when an assertion ended the
        // test early.
        Http::SetExtraCaFile("");
        net::detail::HttpSettings::SetRootsFileForTests("");
        EngineTest::TearDown();
    }
    Response Run(Request request) {
        std::optional<Response> got;
        Http::Send(std::move(request), nullptr, [&got](Response r) { got = std::move(r); });
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (!got && std::chrono::steady_clock::now() < end) {
            Frames(1);
            std::this_thread::sleep_for(1ms);
        }
        return got.value_or(Response{});
    }
    static std::string Ca(const std::string& name) { return dir + "/" + name + ".pem"; }

    static inline std::string dir;
    static inline bool made = false;
    std::optional<testsupport::LoopbackHttpServer> tls, wrongName, publicServer;
};

TEST_F(HttpsTest, TrustsTheExtraCaOnlyWhenGivenAndChecksTheHostName) {
    const std::string port = std::to_string(tls->port());
    Response untrusted = Run(Request::Get(tls->Url("/hi")));
    EXPECT_EQ(untrusted.failure, Failure::Tls) << untrusted.error;

    ASSERT_TRUE(Http::SetExtraCaFile(Ca("ca")));
    for (const std::string& url : {tls->Url("/hi"), "https://localhost:" + port + "/hi"}) {
        Response r = Run(Request::Get(url));
        EXPECT_TRUE(r.ok()) << url << ": " << r.error;
        EXPECT_EQ(r.body, "secure");
    }
    // This server's certificate comes from the CA that was just accepted, so the chain is valid
    // and only the host name can make the request fail.
    Response otherName = Run(Request::Get(wrongName->Url("/hi")));
    EXPECT_EQ(otherName.failure, Failure::Tls) << "a certificate for another name, from the trusted CA";
    EXPECT_NE(otherName.error.find("TLS"), std::string::npos) << otherName.error;

    // The worker-thread form trusts the same CA.
    EXPECT_TRUE(Http::FetchBlocking(Request::Get(tls->Url("/hi"))).ok());

    ASSERT_TRUE(Http::SetExtraCaFile(""));
    // The same server answered successfully a moment ago, so this also requires that a connection
    // opened under the old trust is not reused after the CA is cleared.
    EXPECT_EQ(Run(Request::Get(tls->Url("/hi"))).failure, Failure::Tls) << "cleared again";
}

TEST_F(HttpsTest, TheExtraCaAddsToTheRootsInsteadOfReplacingThem) {
    net::detail::HttpSettings::SetRootsFileForTests(Ca("roots"));
    EXPECT_TRUE(Run(Request::Get(publicServer->Url("/hi"))).ok()) << "the roots alone";
    // Shows that the two servers really depend on different CAs; without this, the successes below
    // would not prove that both sources are in use together.
    EXPECT_EQ(Run(Request::Get(tls->Url("/hi"))).failure, Failure::Tls);
    ASSERT_TRUE(Http::SetExtraCaFile(Ca("ca")));
    Response viaRoots = Run(Request::Get(publicServer->Url("/hi")));
    Response viaExtra = Run(Request::Get(tls->Url("/hi")));
    EXPECT_TRUE(viaRoots.ok()) << viaRoots.error;
    EXPECT_TRUE(viaExtra.ok()) << viaExtra.error;
}

TEST_F(HttpsTest, UnusableCaFileIsRefusedAndLogged) {
    const std::string notPem = dir + "/not.pem";
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the client reads the file.
    std::ofstream(notPem) << "hello";
    EXPECT_FALSE(Http::SetExtraCaFile(dir + "/missing.pem"));
    EXPECT_TRUE(Logged("cannot read the CA file " + dir + "/missing.pem"));
    EXPECT_FALSE(Http::SetExtraCaFile(notPem));
    EXPECT_TRUE(Logged("no certificate in the CA file " + notPem));
    // Neither refused file leaves any trust behind: the server is rejected just as with no extra
    // CA.
    EXPECT_EQ(Run(Request::Get(tls->Url("/hi"))).failure, Failure::Tls);
}

}  // namespace
