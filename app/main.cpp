/*
 * Parses the flags and hands them to one of three runs, whose return value becomes the exit code.
 * Flags that don't parse end with 2, the usage going to stderr; help prints it to stdout.
 */
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Bot.h"
#include "app/HeadlessDemo.h"
#include "app/Options.h"
#include "app/WindowApp.h"

int main(int argc, char** argv) {
    morvelith::Options options;
    std::string error;
    if (!morvelith::ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "morvelith: %s\n%s", error.c_str(), morvelith::UsageText());
        return 2;
    }
    if (options.help) {
        std::fputs(morvelith::UsageText(), stdout);
        return 0;
    }
    if (options.headless && options.stats)
        std::fprintf(stderr, "morvelith: --stats draws its overlay in the window; headless it has no effect\n");
    // The bot is chosen only together with headless; otherwise headless alone decides.
    if (options.headless && options.bot) return morvelith::RunBot(options);
    return options.headless ? morvelith::RunHeadless(options) : morvelith::RunWindow(options);
}
