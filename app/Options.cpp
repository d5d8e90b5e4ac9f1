/*
 * Turns the command line into an Options value, or into one error message for the first thing that
 * is wrong. ParseOptions walks the arguments once, fetching values through a small lambda and
 * checking numbers with ToInt and ToFloat and key names with KeyFromName, so that most mistakes
 * show before the game starts. The renderer can also come from the environment and is checked
 * after the loop. When parsing fails, the options seen before the mistake are already stored, so
 * the caller should not use the result.
 */
#include "app/Options.h"

#include <cerrno>
#include <cstdlib>

namespace morvelith {

namespace {
// Accepts a whole number from lo to hi, both included, and leaves out untouched otherwise. strtoll
// would read empty text as 0, so that is refused first. Text left over, as in "12x", shows in
// *end, and a number too large for long long shows in errno, which must be cleared beforehand
// because strtoll does not reset it.
bool ToInt(const std::string& s, long long lo, long long hi, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}
bool ToFloat(const std::string& s, float lo, float hi, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    float v = std::strtof(s.c_str(), &end);
    // The range is written as a negated "inside" test because strtof also reads "nan": comparisons
    // with it are false, so a plain "below lo or above hi" test would let it through.
    if (errno || *end || !(v >= lo && v <= hi)) return false;
    out = v;
    return true;
}
}  // namespace

const char* UsageText() {
    return "usage: morvelith [--headless] [--frames N | --seconds S] [--screenshot FILE]\n"
           "                 [--data-dir DIR] [--seed N] [--speed X] [--device FILE] [--lang TAG]\n"
           "                 [--bot [--levels N]] [--demo | --scene NAME]\n"
           "                 [--tap PATH|move|moves|wait:S|key:NAME|wheel:N|type:TEXT|blur|focus]...\n"
           "                 [--renderer software|accelerated] [--stats]\n"
           "                 [--ads watch|skip|fail|none] [--show-ad rewarded|interstitial|banner|mrec]\n"
           "                 [--show-window NAME[:AMOUNT]]\n"
           "                 [--server URL] [--ca FILE] [--offline] [--economy overseas|domestic]\n"
           "  --ads      full-screen ads: the headless player watches them to the end (watch,\n"
           "             the default) or closes them at once (skip); fail: every show fails;\n"
           "             none: no ad ever fills. In the window you close ads yourself.\n"
           "  --show-ad  debug: shows one ad of that kind as soon as it has loaded.\n"
           "  --show-window  debug: opens that reward window (a claim window for AMOUNT) once\n"
           "             the reward layer has logged in.\n"
           "  --economy  the cash economy: overseas (the cash-out offers, the default of the app\n"
           "             configuration) or domestic (red envelopes, gold rain, withdrawals).\n";
}

// Named keys must match in upper and lower case exactly, so "left" is refused, while a single
// letter works in either case. On false, out keeps its old value.
bool KeyFromName(const std::string& name, engine::input::KeyCode& out) {
    using engine::input::KeyCode;
    static const struct {
        const char* name;
        KeyCode key;
    } named[] = {{"Left", KeyCode::LeftArrow}, {"Right", KeyCode::RightArrow}, {"Up", KeyCode::UpArrow},
                 {"Down", KeyCode::DownArrow}, {"Enter", KeyCode::Return},     {"Return", KeyCode::Return},
                 {"Space", KeyCode::Space},    {"Escape", KeyCode::Escape},    {"Back", KeyCode::Escape}};
    for (const auto& n : named)
        if (name == n.name) return out = n.key, true;
    if (name.size() != 1) return false;
    const char c = name[0];
    // Relies on the key codes for digits, and below for letters, being consecutive: "7" gives
    // Alpha0 + 7, and both "C" and "c" give A + 2.
    if (c >= '0' && c <= '9') return out = KeyCode(int(KeyCode::Alpha0) + (c - '0')), true;
    if (c >= 'A' && c <= 'Z') return out = KeyCode(int(KeyCode::A) + (c - 'A')), true;
    if (c >= 'a' && c <= 'z') return out = KeyCode(int(KeyCode::A) + (c - 'a')), true;
    return false;
}

// When a single-valued option is repeated the last one wins, while --tap adds up. --help just sets
// its flag and parsing goes on, so a mistake after it is still an error.
bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
    // Read before the arguments so that --renderer overrides it. An empty variable counts as
    // unset.
    if (const char* r = std::getenv("MORVELITH_RENDERER"); r && *r) o.renderer = r;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument whatever it looks like and moves i past it, so "--scene --bot"
        // names a scene called "--bot" and does not start the bot.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--demo") {
            // Writes the same field as --scene, so the later of the two decides.
            o.scene = "Demo";
        } else if (a == "--scene") {
            if (!value(o.scene)) return false;
        } else if (a == "--bot") {
            o.bot = true;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            if (!ToInt(v, 0, 1LL << 31, n)) return error = "--frames wants a whole number >= 0", false;
            o.frames = int(n);
        } else if (a == "--levels") {
            if (!value(v)) return false;
            if (!ToInt(v, 1, 100000, n)) return error = "--levels wants a whole number >= 1", false;
            o.levels = int(n);
        } else if (a == "--seconds") {
            if (!value(v)) return false;
            if (!ToFloat(v, 0, 1e7f, o.seconds)) return error = "--seconds wants a number >= 0", false;
        } else if (a == "--speed") {
            if (!value(v)) return false;
            if (!ToFloat(v, 0.01f, 100, o.speed)) return error = "--speed wants a number from 0.01 to 100", false;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            // The upper limit fits in a long long and negative numbers are refused, so the
            // conversion to unsigned keeps the value.
            if (!ToInt(v, 0, (1LL << 62), n)) return error = "--seed wants a whole number >= 0", false;
            o.seed = uint64_t(n);
            // Kept as a flag of its own so that a seed of 0 still counts as given.
            o.seedGiven = true;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--tap") {
            if (!value(v)) return false;
            engine::input::KeyCode key;
            float f = 0;
            // The number is parsed just to check it; the step is stored as text, and the same goes
            // for key names. Other kinds of step are not checked here, so a path that does not
            // exist shows up when the script runs.
            if (v.rfind("wheel:", 0) == 0 && !ToFloat(v.substr(6), -100, 100, f))
                return error = "--tap " + v + ": wheel:N wants a number of notches from -100 to 100", false;
            if (v.rfind("key:", 0) == 0 && !KeyFromName(v.substr(4), key))
                return error = "--tap " + v + ": no such key (Left, Right, Up, Down, Enter, Space, Escape, 0-9, A-Z)",
                       false;
            o.taps.push_back(v);
        } else if (a == "--renderer") {
            if (!value(o.renderer)) return false;
        } else if (a == "--ads") {
            if (!value(o.ads)) return false;
            if (o.ads != "watch" && o.ads != "skip" && o.ads != "fail" && o.ads != "none")
                return error = "--ads wants watch, skip, fail or none, not " + o.ads, false;
        } else if (a == "--show-ad") {
            if (!value(o.showAd)) return false;
            if (o.showAd != "rewarded" && o.showAd != "interstitial" && o.showAd != "banner" && o.showAd != "mrec")
                return error = "--show-ad wants rewarded, interstitial, banner or mrec, not " + o.showAd, false;
        } else if (a == "--show-window") {
            if (!value(o.showWindow)) return false;
            // A text such as ":5" has an amount but no window name. The amount itself is not
            // checked here.
            if (o.showWindow.empty() || o.showWindow[0] == ':')
                return error = "--show-window wants a reward window's class name", false;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--server") {
            if (!value(o.server)) return false;
            const bool http = o.server.rfind("http://", 0) == 0, https = o.server.rfind("https://", 0) == 0;
            const std::string rest = o.server.substr(http ? 7 : https ? 8 : 0);
            if ((!http && !https) || rest.empty() || rest[0] == '/' ||
                rest.find_first_of("?# ") != std::string::npos ||
                rest.substr(0, rest.find('/')).empty() || rest.find('/') < rest.size() - 1)
                return error = "--server wants a base address such as https://127.0.0.1:47443", false;
        } else if (a == "--ca") {
            if (!value(o.ca)) return false;
        } else if (a == "--economy") {
            if (!value(o.economy)) return false;
            if (o.economy != "overseas" && o.economy != "domestic")
                return error = "--economy wants overseas or domestic, not " + o.economy, false;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
        } else if (a == "--device") {
            if (!value(o.device)) return false;
        } else if (a == "--lang") {
            if (!value(o.lang)) return false;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    // Done after the loop so that one check covers both the environment variable and the option.
    if (o.renderer != "software" && o.renderer != "accelerated") {
        error = "--renderer (or MORVELITH_RENDERER) wants software or accelerated, not " + o.renderer;
        return false;
    }
    return true;
}

}  // namespace morvelith
