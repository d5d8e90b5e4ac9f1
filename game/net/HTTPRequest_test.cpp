/*
 * Sends real requests to an HTTP server on the loopback interface and checks both ends: what the
 * handlers received and what the callback was given. Handlers and callback write into fixture
 * members from other threads, and Run joins the worker before a case reads them. `got` holds the
 * latest response only, so a case that runs several requests has to check or copy each result
 * before the next.
 */
#include "game/net/HTTPRequest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "tests/support/EngineTest.h"
#include "tests/support/LoopbackHttpServer.h"

using VeskGames::Net::HTTPRequest;
using VeskGames::Net::HTTPResponse;

namespace {

class HTTPRequestTest : public testsupport::EngineTest {
protected:
    // The routes are registered before the server starts and capture the fixture, whose members
    // they fill.
    void SetUp() override {
        EngineTest::SetUp();
        web.server().Post("/form", [this](const httplib::Request& q, httplib::Response& r) {
            seenBody = q.body;
            seenType = q.get_header_value("Content-Type");
            seenToken = q.get_header_value("X-Token");
            r.set_content("stored", "text/plain");
        });
        web.server().Get("/range", [this](const httplib::Request& q, httplib::Response& r) {
            seenRange = q.get_header_value("Range");
            // The handler produces all 5000 bytes regardless of the header; the server library
            // cuts out the requested range and answers 206.
            r.set_content(std::string(5000, 'r'), "text/plain");
        });
        web.server().Get("/missing", [](const httplib::Request&, httplib::Response& r) {
            r.status = 404;
            r.set_content("no such page", "text/plain");
        });
        web.server().Get("/slow", [](const httplib::Request&, httplib::Response& r) {
            // Longer than the 100 ms timeout used against this route, and well below the default
            // of 5000 ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            r.set_content("late", "text/plain");
        });
        web.Start();
    }
    // Runs the request on a worker thread, as the upload does.
    HTTPResponse Run(HTTPRequest& request) {
        std::thread worker([&] { request.Start(); });
        // Joining makes the worker's writes to `got` visible here and lets the request live on the
        // caller's stack.
        worker.join();
        return got;
    }
    HTTPRequest Make(const std::string& path, const std::string& method, int timeout = 5000) {
        return HTTPRequest(web.Url(path), method, timeout, [this](const HTTPResponse& r) {
            got = r;
            // Compared with the id recorded when the fixture was built, which is the thread
            // running the case.
            onWorker = std::this_thread::get_id() != mainThread;
        });
    }

    testsupport::LoopbackHttpServer web;
    std::string seenBody, seenType, seenToken, seenRange;
    HTTPResponse got;
    std::atomic<bool> onWorker{false};
    std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(HTTPRequestTest, FormFieldsArePercentEncodedByteByByte) {
    // Letters are encoded as well, and "é" becomes two groups because it is two bytes in UTF-8.
    EXPECT_EQ(HTTPRequest::PercentEncode("a b/é"), "%61%20%62%2F%C3%A9");
    HTTPRequest r = Make("/form", "post");
    EXPECT_EQ(r.Method(), "POST");
    r.AddPostData("msg", "x=1&y");
    r.AddPostData("lang", "中");
    r.SetPostData("raw=ok");
    r.AddHeader("X-Token", "t1");
    r.AddHeader("X-Token", "t2");  // set, not added twice
    r.ContentType = "application/x-www-form-urlencoded";
    HTTPResponse res = Run(r);
    // Only the values given to AddPostData are encoded; the keys and the preformatted part arrive
    // as written, joined in call order.
    EXPECT_EQ(seenBody, "msg=%78%3D%31%26%79&lang=%E4%B8%AD&raw=ok");
    EXPECT_EQ(seenType, "application/x-www-form-urlencoded");
    EXPECT_EQ(seenToken, "t2");
    EXPECT_EQ(res.StatusCode, 200);
    EXPECT_EQ(res.GetResponseText(), "stored");
    EXPECT_TRUE(onWorker) << "the callback runs on the worker thread";
    EXPECT_TRUE(Logged("Handle Http Callback, code:200 content:stored"));
}

TEST_F(HTTPRequestTest, HeadGivesTheLengthOtherStatusesOnlyTheirCode) {
    HTTPRequest head = Make("/range", "HEAD");
    // A HEAD reply has no body, so the text is the Content-Length header.
    EXPECT_EQ(Run(head).GetResponseText(), "5000");

    HTTPRequest whole = Make("/range", "GET");
    // 5000 is not a multiple of the copy step, so a lost or repeated last piece would show.
    EXPECT_EQ(Run(whole).bytes, std::string(5000, 'r')) << "read in chunks";
    HTTPRequest ranged = Make("/range", "GET");
    ranged.SetRange(10, 19);
    HTTPResponse part = Run(ranged);
    EXPECT_EQ(seenRange, "bytes=10-19");
    // 206 counts as success because a range was set; bytes 10 to 19 inclusive make ten.
    EXPECT_EQ(part.StatusCode, 206);
    EXPECT_EQ(part.bytes, std::string(10, 'r'));

    HTTPRequest missing = Make("/missing", "GET");
    HTTPResponse r = Run(missing);
    EXPECT_EQ(r.StatusCode, 404);
    // The server did send "no such page", but the text of an unsuccessful status is not passed on.
    EXPECT_EQ(r.bytes, "");
    EXPECT_TRUE(Logged("Handle Http Callback, code:404 content:"));
}

TEST_F(HTTPRequestTest, FailuresReachTheCallback) {
    HTTPRequest slow = Make("/slow", "GET", 100);
    HTTPResponse r = Run(slow);
    // No status arrived in time, so the code keeps its initial 0 and the reason is in Error.
    EXPECT_EQ(r.StatusCode, 0);
    EXPECT_FALSE(r.Error.empty());
    EXPECT_TRUE(Logged("HttpRequest  Time  Out "));

    HTTPRequest proxied = Make("/form", "POST");
    // The request is refused before the server is contacted, and the callback still runs.
    proxied.SetProxy("10.0.0.1", 3128);
    EXPECT_NE(Run(proxied).Error.find("proxies are not supported"), std::string::npos);

    // Built directly because Make prefixes the address of the loopback server.
    HTTPRequest abroad("http://192.0.2.1/upload", "POST", 1000, [this](const HTTPResponse& res) { got = res; });
    EXPECT_FALSE(Run(abroad).Error.empty()) << "plain http only to loopback";
}

}  // namespace
