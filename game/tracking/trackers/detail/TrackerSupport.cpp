#include "game/tracking/trackers/detail/TrackerSupport.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/net/Http.h"
#include "game/config/GameConfigHelper.h"
#include "game/frame/GameUtils.h"

namespace VeskGames::Tracking::detail {

engine::host::AndroidJavaObject CurrentActivity() {
    return engine::host::AndroidJavaClass(engine::host::kPlayerClass)
        .GetStatic<engine::host::AndroidJavaObject>("currentActivity");
}

std::string InternetReachability() {
    return engine::net::Http::IsOffline() ? "NotReachable" : "ReachableViaLocalAreaNetwork";
}

std::string UrlEncode(std::string_view value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

namespace {
template <class T>
std::string Shortest(T value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}
}  // namespace

std::string FormatAmount(double value) { return Shortest(value); }
std::string FormatAmount(float value) { return Shortest(value); }

bool ParseAmount(std::string_view text, double& value) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

std::string DateTimeText(int64_t epochMs, bool yearFirst) {
    const auto t = VeskGames::Utils::GameUtils::ToLocalDateTime(epochMs / 1000);
    char text[40];
    if (yearFirst)
        std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                      t.second);
    else
        std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day, t.year, t.hour, t.minute,
                      t.second);
    return text;
}

const VeskGames::Config::IGameConfig* RemoteConfig() { return VeskGames::Config::GameConfigHelper::Instance.get(); }

}  // namespace VeskGames::Tracking::detail
