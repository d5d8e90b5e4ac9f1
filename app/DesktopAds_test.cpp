// --ads and --show-ad as a script uses them: the headless player and the
// SDK's failure modes, seen in the run's output and its host journal.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/Application.h"
#include "tests/support/GameProcess.h"

namespace {

// Runs the executable once per ad mode in a folder of its own and checks the printed ad events,
// their order and the host journal. The run lengths follow the modes: watching gets 6.5 s, which
// leaves 1.5 s beyond the countdown for loading and closing, while the others need no countdown.
TEST(GameExecutableAds, TheHeadlessPlayerWatchesSkipsOrMeetsFailures) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(engine::Application::persistentDataPath) / "app-ads";
    // Clears what an earlier test run left, so the journals read below come from this run.
    fs::remove_all(root);
    struct Case {
        const char* name;
        const char* flags;
        const char* expected;    // in order
        const char* absent;
    } cases[] = {
        // Watching is the default: the countdown (5 s) runs out, then close.
        {"watch", "--seconds 6.5", "ad: Rewarded.OnAdDisplayedEvent|ad: Rewarded.OnAdReceivedRewardEvent|ad: Rewarded.OnAdHiddenEvent", ""},
        {"skip", "--ads skip --seconds 1.5", "ad: Rewarded.OnAdDisplayedEvent|ad: Rewarded.OnAdHiddenEvent",
         "OnAdReceivedRewardEvent"},
        {"fail", "--ads fail --seconds 1", "ad: Rewarded.OnAdDisplayFailedEvent desktop-debug-rewarded -4205", "OnAdDisplayedEvent"},
        {"none", "--ads none --seconds 1", "ad: Rewarded.OnAdLoadFailedEvent desktop-debug-rewarded 204 No Fill", "OnAdLoadedEvent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = root / c.name;
        auto r = testsupport::RunGame(std::string("--headless --show-ad rewarded ") + c.flags + " --data-dir '" +
                                      data.string() + "'");
        ASSERT_EQ(r.status, 0) << r.out;
        // Carries the position of the last match forward, so the next event must not appear before
        // it. The search restarts at the match itself, so listing the same line twice would not
        // prove that it was printed twice.
        size_t at = 0;
        std::string expected = c.expected;
        // Splits the expected text at the bars. For skip, the first piece ends at 31 and the next
        // starts at 32; the last ends at the text's size, 60, so start becomes 61 and the loop
        // stops.
        for (size_t start = 0; start <= expected.size();) {
            size_t end = expected.find('|', start);
            if (end == std::string::npos) end = expected.size();
            const std::string line = expected.substr(start, end - start);
            at = r.out.find(line, at);
            ASSERT_NE(at, std::string::npos) << line << "\n" << r.out;
            start = end + 1;
        }
        // An empty string would be found at position 0 of whatever was printed, so the check is
        // left out when there is nothing to rule out.
        if (*c.absent) {
            EXPECT_EQ(r.out.find(c.absent), std::string::npos) << r.out;
        }
        // The load request has to be in the journal in the failing modes as well, since it is made
        // before its outcome is known.
        std::ifstream journal(data / "host_journal.jsonl");
        const std::string text((std::istreambuf_iterator<char>(journal)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(R"("method":"LoadRewardedAd")"), std::string::npos) << text;
    }

    // A bad value is refused with status 2, which tells a usage mistake from a failed run, and the
    // message lists the accepted words.
    auto bad = testsupport::RunGame("--headless --frames 1 --ads sometimes");
    EXPECT_EQ(WEXITSTATUS(bad.status), 2) << bad.out;
    EXPECT_NE(bad.out.find("--ads wants watch, skip, fail or none"), std::string::npos) << bad.out;
}

}  // namespace

namespace {

// The game's own video as a script plays it: ten shuffles, then one more
// prop for a video; --ads decides whether it is earned.
TEST(GameExecutableAds, TheGamesOwnVideoIsWatchedOrSkippedAsTheFlagSays) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(engine::Application::persistentDataPath) / "app-game-video";
    fs::remove_all(root);
    std::string taps = "--tap Canvas/StartPanel/play";
    for (int i = 0; i < 10; ++i) taps += " --tap Canvas/PropPanel/frame/props/random";
    taps += " --tap wait:3 --tap Canvas/PropPanel/frame/props/random --tap Window/GainPropWindow/Content/ad";
    // Both modes play the same seed and the same taps, so the outcome of the video is what should
    // differ. The 7 seconds are counted after the last tap.
    for (const char* mode : {"watch", "skip"}) {
        SCOPED_TRACE(mode);
        const fs::path data = root / mode;
        auto r = testsupport::RunGame(std::string("--headless --offline --seed 3 --ads ") + mode + " " + taps +
                                      " --seconds 7 --data-dir '" + data.string() + "'");
        ASSERT_EQ(r.status, 0) << r.out;
        std::ifstream journal(data / "host_journal.jsonl");
        const std::string text((std::istreambuf_iterator<char>(journal)), std::istreambuf_iterator<char>());
        const bool watched = std::string(mode) == "watch";
        // The pattern stops before the closing bracket, so further arguments may follow these two.
        EXPECT_NE(text.find(R"("method":"ShowRewardedAd","args":["max-reward-1,max-reward-2","GianProp")"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find(watched ? R"("rewardEarned":true)" : R"("rewardEarned":false)"), std::string::npos);
        std::ifstream log(data / "log.txt");
        const std::string lines((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        // Compares for equality, so the callback must be in the log when the video was watched and
        // must be missing when it was skipped.
        EXPECT_EQ(lines.find("MaxRewardCallback OnRewardedAdReceivedRewardEvent") != std::string::npos, watched);
    }
}

}  // namespace
