// Static toolbox shared by the server protocol, configuration, ads and
// trackers: the install's stable identifiers, the stored user label, time
// conversions, a flat JSON writer, a weighted random draw, and the
// preference keys the trackers use.
#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace VeskGames::Utils {

// A calendar date-time, marked as UTC, local or unspecified (taken as local).
struct DateTime {
    enum class Kind { Unspecified, Utc, Local };
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
    Kind kind = Kind::Unspecified;

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

class GameUtils {
public:
    static constexpr const char* CommonUtils_UDID = "__CommonUtils_UDID___";
    static constexpr const char* CommonUtils_OpenRewardAdTimes = "OpenRewardAdTimes";
    static constexpr const char* CommonUtils_TRACKIO = "TrackIOInit";
    static constexpr const char* CommonUtils_TRACKIOSEND = "TrackIOInitSend";
    static constexpr const char* CommonUtils_TrackIOFirstTime = "TrackIOFirstTime";
    static constexpr const char* CommonUtils_APPACTIVE = "APP_Active";
    static constexpr const char* CommonUtils_PlayerID = "PlayerId";
    static constexpr const char* CommonUtils_PlayerToken = "PlayerToken";
    static constexpr const char* CommonUtils_UserType = "Red_User_Type";
    static constexpr const char* CommonUtils_SubUserType = "Red_Sub_User_Type";
    static constexpr int64_t DAY_IN_MILLIS = 86400000;
    static constexpr int64_t HOUR_IN_MILLIS = 3600000;
    static constexpr int64_t MINUTE_IN_MILLIS = 60000;
    static constexpr DateTime Jan1st1970{1970, 1, 1, 0, 0, 0, 0, DateTime::Kind::Utc};

    // The app-install identifier: a random UUID, "-" and the creation time in
    // milliseconds, made once and kept in the preference store.
    static std::string GetUDID();
    // The Android ID when the device has one, else a stored random
    // 32-digit hexadecimal account ("vesk_account").
    static std::string GetAccount();
    // The preference "userLabel" ("" when absent).
    static std::string GetUserLabel();

    // Milliseconds since Jan1st1970 (UTC) by the device clock.
    static int64_t CurrentTimeMillis();
    // Seconds since the Unix epoch; a value not marked UTC is local time.
    static int ToUnixTimestamp(const DateTime& target);
    // The local date-time `target` seconds after the Unix epoch.
    static DateTime ToLocalDateTime(int64_t target);

    // {"k": "v","k2": "v2"}: members in the dictionary's order, one blank
    // after each colon, keys and values JSON-escaped.
    template <class Dict>
    static std::string DictionaryToJson(const Dict& dict) {
        std::string out = "{";
        bool first = true;
        for (const auto& [key, value] : dict) {
            if (!first) out += ',';
            first = false;
            AppendJsonString(out, key);
            out += ": ";
            AppendJsonString(out, value);
        }
        out += '}';
        return out;
    }

    // Index drawn with probability proportional to its weight; -1 when the
    // list is empty or no weight is above 0. A negative weight counts as 0;
    // the sum is taken in 64 bits. Uses the seeded engine random, or
    // `source` (the ad layer draws from a source of its own, so its draws
    // leave the boards of a seeded run as they are).
    static int WeightRandom(const std::vector<int>& weights);
    static int WeightRandom(const std::vector<int>& weights, std::mt19937_64& source);
    // The draw's mapping: the first index whose running sum of weights
    // (negatives as 0) exceeds `r`, r in [0, WeightSum); -1 when none.
    static int WeightIndex(const std::vector<int>& weights, int64_t r);
    static int64_t WeightSum(const std::vector<int>& weights);
    // `s` with its first character upper-cased (ASCII letters).
    static std::string Capitialize(const std::string& s);
    // Switches the engine log on or off.
    static void DebugLogState(bool state);

    static void AppendJsonString(std::string& out, const std::string& s);
};

}  // namespace VeskGames::Utils
