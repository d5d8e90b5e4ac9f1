// Abroad2Manager's time functions.
#include <cinttypes>
#include <cstdio>
#include <ctime>

#include "engine/Time.h"
#include "game/frame/GameUtils.h"
#include "game/rewards/overseas/Abroad2Manager.h"

using VeskGames::Utils::DateTime;

namespace {

// Plain division rounds toward zero, which would put instants before 1970 on the wrong day.
// FloorDiv(-1, 86400000) gives -1, the day before, and the remainder taken from it is never
// negative.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Counts years from March, so that a leap day comes last. January and February belong to the
    // year before.
    y -= m <= 2;
    const int64_t era = FloorDiv(y, 400);
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // CivilFromDays adds the same offset back, so the two must stay equal.
    return era * 146097 + int64_t(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = FloorDiv(z, 146097);
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    // Month 0 is March here: 0 to 9 become March to December, while 10 and 11 become January and
    // February of the next year.
    m = mp + (mp < 10 ? 3 : -9);
    y += m <= 2;
}

// The local calendar day of an instant.
void LocalDay(int64_t ms, int64_t& y, unsigned& m, unsigned& d) {
    const std::time_t seconds = std::time_t(FloorDiv(ms, 1000));
    std::tm tm{};
    // Uses the device's time zone, unlike ConvertTimeMillis, so the two can name different days
    // for one instant.
    localtime_r(&seconds, &tm);
    y = tm.tm_year + 1900;
    m = unsigned(tm.tm_mon + 1);
    d = unsigned(tm.tm_mday);
}

// Padded with zeros, so that texts with four-digit years sort in date order.
std::string DayText(int64_t y, unsigned m, unsigned d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04" PRId64 "%02u%02u", y, m, d);
    return buf;
}

int64_t Left(int64_t t) {
    const int64_t left = t - engine::WallClock::NowMilliseconds();
    return left > 0 ? left : 0;
}

}  // namespace

DateTime Abroad2Manager::ConvertTimeMillis(int64_t ms) {
    // A fixed shift of eight hours, whatever the device's zone: instant 0 reads 08:00 on 1 January
    // 1970.
    const int64_t local = ms + 8 * 3600 * 1000;
    const int64_t days = FloorDiv(local, 86400000);
    const int64_t inDay = local - days * 86400000;
    int64_t y = 0;
    unsigned m = 0, d = 0;
    CivilFromDays(days, y, m, d);
    return DateTime{int(y), int(m), int(d), int(inDay / 3600000), int(inDay / 60000 % 60), int(inDay / 1000 % 60),
                    int(inDay % 1000), DateTime::Kind::Unspecified};
}

std::string Abroad2Manager::formatTime(int64_t t) {
    int64_t y = 0;
    unsigned m = 0, d = 0;
    LocalDay(t, y, m, d);
    return DayText(y, m, d);
}

std::string Abroad2Manager::calcTime(int64_t t, int days) {
    // Calendar days, not 24-hour steps: a daylight-saving change between
    // the two never moves the day.
    int64_t y = 0;
    unsigned m = 0, d = 0;
    LocalDay(t, y, m, d);
    // The day count is complete before y, m and d are overwritten. Going through it carries over
    // month ends: 20231128 plus 7 gives 20231205.
    CivilFromDays(DaysFromCivil(y, m, d) + days, y, m, d);
    return DayText(y, m, d);
}

// At the very millisecond t this is still false, though Left already returns 0.
bool Abroad2Manager::DateTimeIsCountOver(int64_t t) { return t < engine::WallClock::NowMilliseconds(); }

std::string Abroad2Manager::GetDateTimeCountMinute(int64_t t) {
    const int64_t s = Left(t) / 1000;
    char buf[16];
    // Shows the minutes within the hour: 90 minutes left read 30:00.
    std::snprintf(buf, sizeof buf, "%02d:%02d", int(s / 60 % 60), int(s % 60));
    return buf;
}

std::string Abroad2Manager::GetDateTimeCountHour(int64_t t) {
    const int64_t s = Left(t) / 1000;
    char buf[16];
    // Shows the hours within the day: 25 hours left read 01:00:00.
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", int(s / 3600 % 24), int(s / 60 % 60), int(s % 60));
    return buf;
}

std::string Abroad2Manager::GetDateTimeCountDay(int64_t t) {
    std::string out;
    FormatCountDay(Left(t), out);
    return out;
}

void Abroad2Manager::FormatCountDay(int64_t leftMs, std::string& out) {
    const int64_t s = leftMs > 0 ? leftMs / 1000 : 0;
    char buf[32];
    // Hours are neither wrapped nor padded, so 86400000 ms read 24:00:00 and 7200000 read 2:00:00.
    const int n = std::snprintf(buf, sizeof buf, "%" PRId64 ":%02d:%02d", s / 3600, int(s / 60 % 60), int(s % 60));
    out.assign(buf, size_t(n > 0 ? n : 0));
}
