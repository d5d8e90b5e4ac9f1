/*
 * Checks the error reporter end to end: error lines written to the engine log should reach a fake
 * HTTP server as framed bodies, unless the throttle or the switch holds them back. A test starts
 * the reporter, moves the fixture's clock by hand and logs; Messages() then waits for the worker
 * thread and unframes what the server received. That order matters, because the posts are made on
 * another thread. Framing and failed posts are covered as well.
 */
#include "game/tracking/trackers/ErrorReport.h"

#include <gtest/gtest.h>

#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TrackingTest.h"

namespace {

using VeskGames::Net::ErrorReport;
using Fault = testsupport::FakeReportServer::Fault;

constexpr const char* kPath = "/MusicError";

// The message inside a framed body ("" when the framing is wrong).
std::string Unframe(const std::string& body) {
    // Short form: the framed body stays below 32768 bytes, so a longer one that happens to end in
    // zeros falls through to the long form.
    if (body.size() >= 4 && body.compare(body.size() - 4, 4, std::string(4, '\0')) == 0 && body.size() - 4 + 4 < 32768)
        return body.substr(0, body.size() - 4);
    if (body.size() < 8 || body.compare(0, 2, std::string(2, '\0')) != 0) return "";
    // The casts to uint8_t keep a byte such as 0x9c from being sign-extended where char is signed.
    const uint32_t n = uint32_t(uint8_t(body[2])) << 24 | uint32_t(uint8_t(body[3])) << 16 |
                       uint32_t(uint8_t(body[4])) << 8 | uint8_t(body[5]);
    // The length counts the whole body: 40008 means 6 bytes in front, 40000 of message and 2
    // behind.
    return n == body.size() ? body.substr(6, body.size() - 8) : "";
}

class ErrorReportTest : public testsupport::TrackingTest {
protected:
    // The reporter started at load, switched on by the remote configuration.
    void Start(bool open = true) {
        ErrorReport::OnLoad();
        Remote([&](GameConfig& c) { c.openErrorReport = open; });
        Frames(1);
    }
    std::vector<std::string> Messages() {
        // Without the flush the server could be read before the last body arrives. The result
        // covers the whole test so far, not only what is new since the last call.
        EXPECT_TRUE(ErrorReport::Flush());
        std::vector<std::string> out;
        for (const std::string& body : server.Bodies(kPath)) out.push_back(Unframe(body));
        return out;
    }
};

TEST_F(ErrorReportTest, AnErrorSoonAfterAnotherIsDroppedAndTheThrottleMovesWithEveryError) {
    Start();
    engine::Log::Error("first");
    // 50 ms is inside the 0.1 s interval, so "second" is dropped but still restarts it; 200 ms
    // later "third" passes.
    clockMs += 50;
    engine::Log::Error("second");
    clockMs += 200;
    engine::Log::Exception("third");
    const auto messages = Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("\nErrorCondition:first\nErrorStackTrace"), std::string::npos);
    EXPECT_NE(messages[1].find("\nErrorCondition:third\n"), std::string::npos);
    clockMs += 60;
    engine::Log::Error("fourth");
    // The fifth error comes 120 ms after the last one sent but only 60 ms after the dropped
    // fourth, and the throttle counts from the fourth.
    clockMs += 60;
    engine::Log::Error("fifth");
    EXPECT_EQ(Messages().size(), 2u) << "errors 60 ms apart: each moves the throttle on";
}

TEST_F(ErrorReportTest, TheMessageCarriesTheDeviceHeaderAndTheLogShowsNoIdentifier) {
    Start();
    engine::Log::Write(engine::LogType::Error, "boom", "at Game.Tap()\nat Main()");
    const auto messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    const std::string& m = messages[0];
    const std::string head = "APPIdentifier:" + engine::Application::identifier +
                             "\nAppVersion:1.0.0\nUDID:udid-1\nIDFA:a1b2c3d4e5f60718\nIMEI:860000000000001\nTime:";
    EXPECT_EQ(m.rfind(head, 0), 0u) << m;
    EXPECT_TRUE(m.ends_with("\nErrorCondition:boom\nErrorStackTraceat Game.Tap()\nat Main()\n")) << m;
    EXPECT_EQ(m.size() - head.size() - std::string("\nErrorCondition:boom\nErrorStackTraceat Game.Tap()\nat Main()\n").size(),
              19u) << "MM/dd/yyyy HH:mm:ss";
    EXPECT_TRUE(Logged("错误日志汇报:APPIdentifier:" + engine::Application::identifier +
                       "\nAppVersion:1.0.0\nUDID:<hidden>\nIDFA:<hidden>\nIMEI:<hidden>\nTime:"));
    for (const auto& line : Logs())
        if (line.text.rfind("错误日志汇报:", 0) == 0) { EXPECT_EQ(line.text.find("860000000000001"), std::string::npos); }
    EXPECT_TRUE(Logged("错误日志汇报系统初始化"));
}

TEST_F(ErrorReportTest, BodiesAreFramedByLength) {
    const std::string small(100, 'a');
    const std::string framedSmall = ErrorReport::Frame(small);
    ASSERT_EQ(framedSmall.size(), 104u);
    EXPECT_EQ(framedSmall, small + std::string(4, '\0'));
    const std::string large(40000, 'b');
    const std::string framedLarge = ErrorReport::Frame(large);
    ASSERT_EQ(framedLarge.size(), 40008u);
    // Two zero bytes, then 40008 as 00 00 9c 48; the explicit 6 is needed because the literal
    // contains zero bytes.
    EXPECT_EQ(framedLarge.substr(0, 6), std::string("\0\0\0\0\x9c\x48", 6));
    EXPECT_EQ(framedLarge.substr(6, 40000), large);
    EXPECT_EQ(framedLarge.substr(40006), std::string(2, '\0'));
    // 32763 + 4 = 32767 still fits the short form; one byte more would make 32768, so the long
    // form adds its 8 bytes.
    EXPECT_EQ(ErrorReport::Frame(std::string(32763, 'c')).size(), 32767u) << "the short form up to 32767 bytes";
    EXPECT_EQ(ErrorReport::Frame(std::string(32764, 'c')).size(), 32772u);

    // A long error is cut to fit, the stack first, between UTF-8 characters.
    Start();
    std::string condition = "错误";
    while (condition.size() < 70000) condition += "错误";
    // The condition alone is 70002 bytes, over the limit of 65528, so the whole stack has to go
    // and the condition is cut too.
    engine::Log::Write(engine::LogType::Error, condition, std::string(5000, 's'));
    const auto messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_LE(messages[0].size(), ErrorReport::kMaxMessageBytes);
    // Each character takes 3 bytes, so stopping at a character boundary leaves at most 2 bytes of
    // the limit unused.
    EXPECT_GT(messages[0].size(), ErrorReport::kMaxMessageBytes - 3);
    EXPECT_TRUE(messages[0].ends_with("错\nErrorStackTrace\n") || messages[0].ends_with("误\nErrorStackTrace\n"));
}

TEST_F(ErrorReportTest, NothingIsReportedBeforeTheSwitchOrBelowErrorLevel) {
    ErrorReport::OnLoad();
    Frames(1);
    engine::Log::Exception("before the configuration");
    Remote([](GameConfig& c) { c.openErrorReport = false; });
    Frames(1);
    engine::Log::Error("switched off");
    Remote([](GameConfig& c) { c.openErrorReport = true; });
    Frames(1);
    engine::Log::Warning("a warning");
    engine::Log::Info("a line");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ErrorReportTest, AFailingPostIsLoggedBelowErrorLevelAndReportsNothingOfItself) {
    struct Case {
        const char* name;
        std::string url;  // "" : the fake server, answering 500
    };
    const Case cases[] = {
        {"status 500", ""},
        {"nobody listens", "http://127.0.0.1:" + std::to_string(testsupport::LoopbackHttpServer::UnusedPort())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine::Reset();
        if (!c.url.empty()) UseAppConfig({{"errorReportUrl", c.url}});
        else UseAppConfig();
        // Ten faults for one expected request: a retry would fail the same way and show in the
        // count.
        server.AddFault(kPath, {.status = 500, .count = 10});
        const int before = server.Requests(kPath);
        const size_t from = Logs().size();
        Start();
        clockMs += 1000;
        engine::Log::Error("the only error");
        ASSERT_TRUE(ErrorReport::Flush());
        // Moves past the throttle interval, so that it could not hide a report about the failed
        // post; the second flush would wait for such a report.
        clockMs += 1000;
        Frames(2);
        ASSERT_TRUE(ErrorReport::Flush());
        EXPECT_EQ(server.Requests(kPath) - before, c.url.empty() ? 1 : 0);
        int errors = 0;
        const auto lines = Logs();
        for (size_t i = from; i < lines.size(); ++i)
            errors += lines[i].type == engine::LogType::Error || lines[i].type == engine::LogType::Exception;
        EXPECT_EQ(errors, 1) << "the error itself, nothing of its report";
    }
}

}  // namespace
