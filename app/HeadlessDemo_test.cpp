// The game executable run as a player or a script would run it.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/Application.h"
#include "tests/support/GameProcess.h"

namespace {

using testsupport::ProcessResult;
ProcessResult Exec(const std::string& args) { return testsupport::RunGame(args); }

// The expected game time follows from the flags: 3 frames of 1/60 s at speed 2 make 0.10 s. The
// second run leaves out --demo and must come up in the Main scene.
TEST(GameExecutable, HeadlessRunWritesTheScreenshotAndItsDataFolder) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(engine::Application::persistentDataPath) / "app-headless";
    fs::remove_all(dir);
    fs::path shot = dir / "shot.png";
    ProcessResult r = Exec("--headless --demo --frames 3 --seed 7 --speed 2 --data-dir '" + (dir / "data").string() + "' --screenshot '" +
                 shot.string() + "'");
    fs::create_directories(dir);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("headless: scene Demo, 3 frames, game time 0.10 s"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::is_regular_file(dir / "data" / "prefs.db"));
    EXPECT_TRUE(fs::is_regular_file(dir / "data" / "log.txt"));
    // Loading the file back proves that it is a readable image of the offscreen renderer's fixed
    // size, not just that a file was written.
    SDL_Surface* s = IMG_Load(shot.string().c_str());
    ASSERT_NE(s, nullptr) << r.out;
    EXPECT_EQ(s->w, 540);
    EXPECT_EQ(s->h, 960);
    SDL_FreeSurface(s);

    ProcessResult game = Exec("--headless --frames 2 --data-dir '" + (dir / "game").string() + "'");
    ASSERT_EQ(game.status, 0) << game.out;
    EXPECT_NE(game.out.find("headless: scene Main, 2 frames"), std::string::npos) << "the game is the default" << game.out;
}

// Covers the run without --headless, then checks that a count that is not a number is refused with
// a message naming the option.
TEST(GameExecutable, WindowModeWithoutADisplayStillRuns) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(engine::Application::persistentDataPath) / "app-window";
    // The dummy video driver gives a window that nobody sees: the window
    // loop, its renderer and the screenshot from it still run.
    ProcessResult r = Exec("--frames 2 --data-dir '" + (dir / "data").string() + "' --screenshot '" + (dir / "w.png").string() + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(fs::is_regular_file(dir / "w.png")) << r.out;
    ProcessResult bad = Exec("--frames many");
    EXPECT_NE(bad.status, 0);
    EXPECT_NE(bad.out.find("--frames wants a whole number"), std::string::npos) << bad.out;
}

// Covers three things about tap scripts: the taps are reported in the order given, a path that
// matches nothing fails the run, and a wait at the end is not cut short.
TEST(GameExecutable, TapsClickInOrderAndAMissingTargetFails) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(engine::Application::persistentDataPath) / "app-taps";
    fs::remove_all(dir);
    ProcessResult r = Exec("--headless --frames 1 --data-dir '" + (dir / "a").string() +
                           "' --tap Canvas/StartPanel/play --tap move");
    ASSERT_EQ(r.status, 0) << r.out;
    // The second search starts where the first tap was found, so a "tap: move" printed earlier
    // would not satisfy it.
    const size_t play = r.out.find("tap: Canvas/StartPanel/play");
    ASSERT_NE(play, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("tap: move", play), std::string::npos) << r.out;

    // This path parses as a valid option and fails later, while the script runs, unlike the
    // unknown key in the next test, which is refused while the options are read.
    ProcessResult bad = Exec("--headless --frames 1 --data-dir '" + (dir / "b").string() + "' --tap Canvas/NoSuchButton");
    EXPECT_NE(bad.status, 0);
    EXPECT_NE(bad.out.find("--tap Canvas/NoSuchButton: nothing to click"), std::string::npos) << bad.out;

    // A wait at the end is waited out, as anywhere else; --stats says it
    // does nothing headless.
    ProcessResult waited = Exec("--headless --seconds 0 --stats --data-dir '" + (dir / "c").string() +
                                "' --tap Canvas/StartPanel/play --tap wait:2");
    ASSERT_EQ(waited.status, 0) << waited.out;
    // The label is 10 characters long, so the number starts at at + 10; stof reads it and stops at
    // the space before the "s".
    const size_t at = waited.out.find("game time ");
    ASSERT_NE(at, std::string::npos) << waited.out;
    // With --seconds 0 no frames follow the script, so the time is all the script's own. The limit
    // of 2.5 s is above the 2 s wait, so it also needs at least half a second spent on the rest of
    // the script.
    EXPECT_GE(std::stof(waited.out.substr(at + 10)), 2.5f) << waited.out;
    EXPECT_NE(waited.out.find("--stats draws its overlay in the window; headless it has no effect"), std::string::npos)
        << waited.out;
}

// Plays one move with the keyboard alone and looks for its effect in the game's log, then checks
// that a key name the parser does not know stops the run before it starts.
TEST(GameExecutable, KeyTapsPressKeysAndAnUnknownKeyIsRefused) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(engine::Application::persistentDataPath) / "app-keys";
    // The log is searched for a single word, so text left from an earlier run could make the check
    // pass by itself.
    fs::remove_all(dir);
    // The cursor shows on the bottom-left cell, goes up one and pops the
    // group of six there (which earns praise, as a tap on it would).
    ProcessResult r = Exec("--headless --seconds 1 --data-dir '" + (dir / "a").string() +
                           "' --tap Canvas/StartPanel/play --tap wait:3 --tap key:Right --tap key:Up --tap key:Enter");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("tap: key:Enter"), std::string::npos) << r.out;
    // Read after the process has ended, when the log is complete.
    std::ifstream log(dir / "a" / "log.txt");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("CreateEffect"), std::string::npos) << text;

    ProcessResult bad = Exec("--headless --frames 1 --tap key:Hyper");
    // Status 2 stands for a refused command line, while a run that started and failed gives 1.
    EXPECT_EQ(WEXITSTATUS(bad.status), 2) << bad.out;
    EXPECT_NE(bad.out.find("--tap key:Hyper: no such key"), std::string::npos) << bad.out;
}

// A scene that does not load is a failed run, headless or in a window.
TEST(GameExecutable, ASceneThatDoesNotLoadExitsWithOne) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(engine::Application::persistentDataPath) / "app-scene";
    // Both modes use the same data folder. That works because the first process has ended, and its
    // hold on the folder with it, before the second one starts.
    for (const char* mode : {"--headless ", ""}) {
        SCOPED_TRACE(mode);
        ProcessResult r = Exec(std::string(mode) + "--scene NoSuchScene --frames 1 --data-dir '" + dir.string() + "'");
        // An exit status means something just for a process that ended by itself, so a crash by
        // signal is ruled out first.
        EXPECT_TRUE(WIFEXITED(r.status)) << r.out;
        EXPECT_EQ(WEXITSTATUS(r.status), 1) << r.out;
        EXPECT_NE(r.out.find("the scene NoSuchScene could not be loaded"), std::string::npos) << r.out;
    }
}

}  // namespace
