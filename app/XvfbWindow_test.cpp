// The game in a real X window (a private Xvfb server), played end to end
// through the window's own event path: the scripted clicks, keys and wheel
// turns are queued as window-system events, the ad SDK stand-in draws its
// rewarded video in the window, and the prop is granted only when the video
// was watched; the back key closes the window on top before anything else.
// Skipped where Xvfb is not installed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/Application.h"
#include "tests/support/GameProcess.h"
#include "tests/support/LocalServer.h"

namespace {

namespace fs = std::filesystem;

std::string FindXvfb() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const fs::path candidate = fs::path(dirs.substr(start, end - start)) / "Xvfb";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return "";
}

// An Xvfb on a display number it picks itself, no TCP listener; stopped
// with the object.
class Xvfb {
public:
    explicit Xvfb(const std::string& binary) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const int devnull = ::open("/dev/null", O_WRONLY);
            ::dup2(devnull, 1);
            ::dup2(devnull, 2);
            const std::string fd = std::to_string(fds[1]);
            ::execl(binary.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                    "1024x1024x24", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // The server writes its display number once it accepts clients.
        char buf[32] = {};
        ssize_t n = 0, got;
        while (n < ssize_t(sizeof buf - 1) && (got = ::read(fds[0], buf + n, sizeof buf - 1 - n)) > 0) {
            n += got;
            if (buf[n - 1] == '\n') break;
        }
        ::close(fds[0]);
        if (n > 0 && buf[n - 1] == '\n') display_ = ":" + std::string(buf, n - 1);
    }
    ~Xvfb() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The game's environment in that window. No session bus: with none, the
// window system's D-Bus client forks a bus launcher from the running game,
// and a child forked from a multi-threaded sanitizer build can hang in it.
std::string WindowEnv(const Xvfb& server) {
    return "DISPLAY=" + server.display() +
           " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS=disabled:";
}

struct Viewer {
    const char* name;
    const char* closeTaps;  // what the player does once the video shows
    bool rewarded;
};

class XvfbWindowTest : public ::testing::TestWithParam<Viewer> {};

// Saved Games scrolled by the wheel, a run chosen by the keys and resumed
// after its video; then the back key over each window: the level's gift
// window, the settings it opens in the level, and on the title Saved Games,
// the settings and the continue window (each closes, the game goes on);
// on the bare title it quits.
TEST(XvfbWindow, TheWheelTheKeysAndTheBackKeyInTheWindow) {
    const std::string xvfb = FindXvfb();
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
    Xvfb server(xvfb);
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";

    const fs::path data = fs::path(engine::Application::persistentDataPath) / "app-xvfb" / "back";
    fs::remove_all(data);
    fs::create_directories(data);
    {
        std::ofstream runs(data / "RecordsData.json");
        runs << R"({"_list": [)";
        for (int i = 0; i < 12; ++i)
            runs << (i ? "," : "") << R"({"level": )" << 10 + i << R"(, "score": )" << 90000 - i * 1000
                 << R"(, "rank": )" << i + 1 << "}";
        runs << "]}";
    }
    const std::string taps =
        // Three notches down the list: the top run in view is the fourth
        // (level 13); Down selects it, Enter resumes it after the video.
        "--tap Canvas/StartPanel/record --tap wheel:-3 --tap key:Down --tap key:Enter "
        "--tap wait:6 --tap AdOverlay/Rewarded/close "
        // The level's gift window: Escape closes it and the level goes on.
        "--tap wait:1 --tap key:Escape --tap move "
        // No window: Escape opens the settings; leaving by its button.
        "--tap key:Escape --tap Window/SettingWindow/Content/toMain "
        // On the title, a board having shown: each window closes first.
        "--tap Canvas/StartPanel/record --tap key:Escape --tap Canvas/StartPanel/setting --tap key:Escape "
        "--tap Canvas/StartPanel/play --tap key:Escape --tap key:Escape";
    const testsupport::ProcessResult r =
        testsupport::RunGameWith(WindowEnv(server),
                                 "--offline --seed 3 " + taps + " --seconds 30 --data-dir '" + data.string() + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_EQ(r.out.find("running headless"), std::string::npos) << "no window was opened\n" << r.out;
    EXPECT_NE(r.out.find(R"(trackEvent:LevelStart, jsonParams:{"level": "13"})"), std::string::npos)
        << "the run scrolled to and chosen\n" << r.out;
    EXPECT_NE(r.out.find("tap: Window/SettingWindow/Content/toMain"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("tap: Canvas/StartPanel/setting"), std::string::npos) << "Saved Games closed, no quit\n"
                                                                           << r.out;
    const size_t lastEscape = r.out.rfind("tap: key:Escape");
    ASSERT_NE(lastEscape, std::string::npos);
    const size_t end = r.out.find("game: ", lastEscape);
    ASSERT_NE(end, std::string::npos) << r.out;
    const float gameTime = std::stof(r.out.substr(r.out.find("game time ", end) + 10));
    const float escapedAt = std::stof(r.out.substr(r.out.find(" at ", lastEscape) + 4));
    EXPECT_LT(gameTime - escapedAt, 5) << "the bare title's back key quit, not the 30 s\n" << r.out;
}

// A move asks for the level pass; the money window it opens is claimed by
// a click in the window, and the server pays it.
TEST(XvfbWindow, AMoneyClaimInTheWindow) {
    const std::string xvfb = FindXvfb();
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
    Xvfb display(xvfb);
    ASSERT_FALSE(display.display().empty()) << "Xvfb did not start";
    testsupport::LocalServer server({.http = true});

    const fs::path data = fs::path(engine::Application::persistentDataPath) / "app-xvfb" / "claim";
    fs::remove_all(data);
    const std::string taps =
        "--tap Canvas/StartPanel/play --tap move --tap UIFramework/GameUIManager/UIRoot/Abroad2GetMoneyWindow/Content/get";
    const testsupport::ProcessResult r =
        testsupport::RunGameWith(WindowEnv(display), "--seed 3 --server " + server.BaseUrl() + " " + taps +
                                                         " --seconds 2 --data-dir '" + data.string() + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_EQ(r.out.find("running headless"), std::string::npos) << "no window was opened\n" << r.out;
    EXPECT_NE(r.out.find("receiveGamePass: unclaimedRed "), std::string::npos) << r.out;
    const std::string log = server.Log();
    EXPECT_NE(log.find("POST //b/receive/reward player=1 "), std::string::npos) << log;
    EXPECT_EQ(log.find("notice"), std::string::npos) << "every request served\n" << log;
}

// Ten shuffles use up the prop; one more opens the gain-prop window, whose
// video button starts the rewarded video in the window.
TEST_P(XvfbWindowTest, TheGainPropWindowsVideoPlaysInTheWindow) {
    const std::string xvfb = FindXvfb();
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
    Xvfb server(xvfb);
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";

    const Viewer& v = GetParam();
    const fs::path data = fs::path(engine::Application::persistentDataPath) / "app-xvfb" / v.name;
    fs::remove_all(data);
    std::string taps = "--tap Canvas/StartPanel/play";
    for (int i = 0; i < 10; ++i) taps += " --tap Canvas/PropPanel/frame/props/random";
    taps += " --tap wait:3 --tap Canvas/PropPanel/frame/props/random --tap Window/GainPropWindow/Content/ad ";
    taps += v.closeTaps;
    const testsupport::ProcessResult r =
        testsupport::RunGameWith(WindowEnv(server),
                                 "--offline --seed 3 " + taps + " --seconds 1 --data-dir '" + data.string() + "'");

    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_EQ(r.out.find("running headless"), std::string::npos) << "no window was opened\n" << r.out;
    const std::string journal = ReadAll(data / "host_journal.jsonl");
    EXPECT_NE(journal.find(R"("method":"ShowRewardedAd","args":["max-reward-1,max-reward-2","GianProp")"),
              std::string::npos)
        << journal;
    EXPECT_NE(journal.find(v.rewarded ? R"("rewardEarned":true)" : R"("rewardEarned":false)"), std::string::npos)
        << journal;
    EXPECT_EQ(r.out.find("MaxRewardCallback OnRewardedAdReceivedRewardEvent") != std::string::npos, v.rewarded)
        << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Players, XvfbWindowTest,
    ::testing::Values(
        // The countdown (5 s) runs out, then the close button.
        Viewer{"Watch", "--tap wait:6 --tap AdOverlay/Rewarded/close", true},
        // Closed early: "Close and lose the reward?" answered Yes.
        Viewer{"Skip", "--tap wait:1 --tap AdOverlay/Rewarded/close --tap AdOverlay/Rewarded/confirm/yes", false}),
    [](const ::testing::TestParamInfo<Viewer>& info) { return std::string(info.param.name); });

}  // namespace
