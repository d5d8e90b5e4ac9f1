// The game executable run as a player or a script would run it: with the
// dummy video and audio drivers, stdout and stderr together.
#pragma once
#include <cstdio>
#include <string>

namespace testsupport {

struct ProcessResult {
    int status = -1;  // as waitpid gives it
    std::string out;
};

// `env` (assignments such as "DISPLAY=:5 SDL_VIDEODRIVER=x11") comes before
// the game's command line.
inline ProcessResult RunGameWith(const std::string& env, const std::string& args) {
    ProcessResult r;
    // Bounded so a game that hangs fails its test with what it printed,
    // instead of running into the test runner's time-out silently.
    const std::string cmd = env + " timeout -k 5 120 '" + MORVELITH_APP + "' " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    r.status = pclose(p);
    return r;
}

inline ProcessResult RunGame(const std::string& args) {
    return RunGameWith("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", args);
}

}  // namespace testsupport
