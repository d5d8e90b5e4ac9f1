/*
 * Implements the shared helpers for identifiers, time conversion, weighted draws and JSON
 * escaping. The identifiers are read from the preference store first or from the platform, and are
 * generated and stored only when that gives nothing. Both weighted draws take a number below
 * WeightSum and let WeightIndex turn it into an index.
 */
#include "game/frame/GameUtils.h"

#include <climits>
#include <ctime>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/host/Guid.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/platform/GamePlugin.h"

namespace VeskGames::Utils {

using engine::PlayerPrefs;

std::string GameUtils::GetUDID() {
    if (PlayerPrefs::HasKey(CommonUtils_UDID)) return PlayerPrefs::GetString(CommonUtils_UDID);
    std::string udid = engine::host::Guid::NewGuid().ToString() + "-" + std::to_string(CurrentTimeMillis());
    PlayerPrefs::SetString(CommonUtils_UDID, udid);
    return udid;
}

std::string GameUtils::GetAccount() {
    // The Android ID is asked for on each call and takes precedence over a stored account.
    std::string a = GamePlugin::GetAndroidID();
    if (!a.empty()) return a;
    a = PlayerPrefs::GetString("vesk_account");
    if (!a.empty()) return a;
    a = engine::host::Guid::NewGuid().ToHex();
    PlayerPrefs::SetString("vesk_account", a);
    return a;
}

std::string GameUtils::GetUserLabel() { return PlayerPrefs::GetString("userLabel", ""); }

int64_t GameUtils::CurrentTimeMillis() { return engine::WallClock::NowMilliseconds(); }

int GameUtils::ToUnixTimestamp(const DateTime& target) {
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so November 2023 becomes 123 and 10.
    tm.tm_year = target.year - 1900;
    tm.tm_mon = target.month - 1;
    tm.tm_mday = target.day;
    tm.tm_hour = target.hour;
    tm.tm_min = target.minute;
    tm.tm_sec = target.second;
    int64_t seconds;
    if (target.kind == DateTime::Kind::Utc) {
        seconds = int64_t(timegm(&tm));
    } else {
        tm.tm_isdst = -1;  // let the time zone rules decide
        seconds = int64_t(std::mktime(&tm));
    }
    // Whole seconds toward zero, as a conversion of the elapsed time does.
    int64_t ms = seconds * 1000 + target.millisecond;
    // Division truncates toward zero: -1 s plus 500 ms is -500 ms, which gives 0.
    int64_t s = ms / 1000;
    // Clamps instead of wrapping. With a 32-bit int, times after 03:14:07 UTC on 19 January 2038
    // give INT_MAX.
    if (s > INT_MAX) return INT_MAX;
    if (s < INT_MIN) return INT_MIN;
    return int(s);
}

DateTime GameUtils::ToLocalDateTime(int64_t target) {
    std::time_t t = std::time_t(target);
    std::tm tm{};
    localtime_r(&t, &tm);
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, 0,
                    DateTime::Kind::Local};
}

int64_t GameUtils::WeightSum(const std::vector<int>& weights) {
    int64_t sum = 0;
    // Negatives count as 0 here and in WeightIndex; the two must agree, or a draw below the sum
    // could match no index.
    for (int w : weights) sum += w > 0 ? w : 0;
    return sum;
}

int GameUtils::WeightIndex(const std::vector<int>& weights, int64_t r) {
    int64_t running = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        running += weights[i] > 0 ? weights[i] : 0;
        // The strict comparison keeps zero weights from being picked. For {2, 0, 1} the running
        // sums are 2, 2, 3, so draws 0 and 1 give index 0 and draw 2 gives index 2.
        if (running > r) return int(i);
    }
    return -1;
}

int GameUtils::WeightRandom(const std::vector<int>& weights) {
    const int64_t sum = WeightSum(weights);
    if (sum <= 0) return -1;
    int64_t r = 0;
    // Range excludes its upper bound and takes int here, so larger sums use a 64-bit distribution
    // on the engine's generator. That one includes its upper bound, hence sum - 1.
    if (sum <= INT_MAX) {
        r = engine::Random::Range(0, int(sum));
    } else {
        std::uniform_int_distribution<int64_t> d(0, sum - 1);
        r = d(engine::Random::Engine());
    }
    return WeightIndex(weights, r);
}

int GameUtils::WeightRandom(const std::vector<int>& weights, std::mt19937_64& source) {
    const int64_t sum = WeightSum(weights);
    if (sum <= 0) return -1;
    std::uniform_int_distribution<int64_t> d(0, sum - 1);
    return WeightIndex(weights, d(source));
}

std::string GameUtils::Capitialize(const std::string& s) {
    if (s.empty()) return "";
    std::string out = s;
    if (out[0] >= 'a' && out[0] <= 'z') out[0] = char(out[0] - 'a' + 'A');
    return out;
}

void GameUtils::DebugLogState(bool state) { engine::Log::SetEnabled(state); }

void GameUtils::AppendJsonString(std::string& out, const std::string& s) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    // Unsigned, because a signed char would make UTF-8 bytes from 0x80 up negative and send them
    // into the control character branch.
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += char(c);
                }
        }
    }
    out += '"';
}

}  // namespace VeskGames::Utils
