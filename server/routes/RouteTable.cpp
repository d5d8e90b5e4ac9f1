/*
 * Maps a client's method and target to the handler that answers it, by exact match and not by
 * prefix or pattern. The rows sit in one constant array that lives as long as the process.
 * FindRoute has RoutePath reduce the target to a plain path, joins it to the method and looks the
 * pair up in a hash index built from the array. The index holds pointers into the array, so the
 * caller gets the row itself, with its schemas, handler and body limit. Acting on the row,
 * including its debug mark, is left to the caller.
 */
#include "server/routes/RouteTable.h"

#include <string>
#include <unordered_map>

#include "server/routes/Account.h"
#include "server/routes/Cashout.h"
#include "server/routes/Dashboard.h"
#include "server/routes/Domestic.h"
#include "server/routes/Level.h"
#include "server/routes/Operations.h"
#include "server/routes/Referrer.h"
#include "server/routes/Report.h"
#include "server/routes/TurnTable.h"

namespace morvelith::server {
namespace {

// Paths as the catalogue gives them, with one leading slash: the game joins
// B paths ("/b/...") to its base address with another one. A route whose
// handlers are both null answers "not available yet".
const Route kRoutes[] = {
    // method, path, request, reply, player handler, server handler, body limit, debug only
    {"POST", "/login/v2", &account::kLogin, &account::kLoginReply, account::Login},
    {"POST", "/init/template", &account::kInitModel, &account::kInitModelReply, account::InitModel},
    {"POST", "/b/game/pass", &level::kGamePass, &level::kGamePassReply, level::GamePass},
    {"POST", "/b/receive/reward", &level::kReceiveReward, &level::kReceiveRewardReply, level::ReceiveReward},
    {"POST", "/b/shop", &level::kGainProp, &level::kGainPropReply, level::GainProp},
    {"POST", "/", &referrer::kInstallReferrer, nullptr, referrer::Keep},
    {"POST", "/b/turntable", &turntable::kTurnTable, &turntable::kTurnTableReply, turntable::Spin},
    {"POST", "/b/cash", &cashout::kBCash, &cashout::kBCashReply, cashout::Cash},
    {"POST", "/b/abroad/payment", &cashout::kBPayment, &cashout::kBPaymentReply, cashout::Payment},
    {"POST", "/look/ad/v2", &domestic::kLookAd, &domestic::kLookAdReply, domestic::LookAd},
    {"POST", "/cash/v2", &domestic::kCash, &domestic::kCashReply, domestic::Cash},
    {"POST", "/cash/record/v2", &domestic::kCashRecord, &domestic::kCashRecordReply, domestic::CashRecord},
    {"POST", "/cash/trigger/v2", &domestic::kCashTrigger, &domestic::kCashTriggerReply, domestic::CashTrigger},
    {"POST", "/gold/cash", &domestic::kGoldCash, &domestic::kGoldCashReply, domestic::GoldCash},
    {"POST", "/gold/list", &domestic::kGoldList, &domestic::kGoldListReply, domestic::GoldList},
    {"POST", "/bubble/receive", &domestic::kBubble, &domestic::kBubbleReply, domestic::Bubble},
    // The trackers' bodies carry their device; no device header.
    {"POST", "/report/login", &report::kLoginData, &report::kConfigAuthData, nullptr, report::Login},
    {"POST", "/report/batch/event", &report::kTrackData, &report::kEventHandlerData, nullptr, report::Batch,
     kLargeBodyLimit},
    {"GET", "/ocean/track/event/", nullptr, nullptr, nullptr, report::TrackEvent},
    {"POST", "/MusicError", nullptr, nullptr, nullptr, report::MusicError},
    {"GET", "/dashboard", nullptr, nullptr, nullptr, dashboard::Page},
    {"GET", "/dashboard/", nullptr, nullptr, nullptr, dashboard::Page},
    {"GET", "/dashboard/dashboard.css", nullptr, nullptr, nullptr, dashboard::Page},
    {"GET", "/dashboard/dashboard.js", nullptr, nullptr, nullptr, dashboard::Page},
    {"GET", "/dashboard/favicon.svg", nullptr, nullptr, nullptr, dashboard::Page},
    {"GET", "/dashboard/api/overview", nullptr, nullptr, nullptr, dashboard::Overview},
    {"GET", "/dashboard/api/events", nullptr, nullptr, nullptr, dashboard::Events},
    {"GET", "/dashboard/api/players", nullptr, nullptr, nullptr, dashboard::Players},
    {"GET", "/dashboard/api/errors", nullptr, nullptr, nullptr, dashboard::Errors},
    {"GET", "/config/en/GameConfig.json", nullptr, nullptr, nullptr, operations::Document},
    {"GET", "/config/cn/GameConfig.json", nullptr, nullptr, nullptr, operations::Document},
    {"GET", "/health", nullptr, nullptr, nullptr, operations::Health},
    {"POST", "/debug/fault", nullptr, nullptr, nullptr, operations::DebugFault, kBodyLimit, true},
    {"POST", "/debug/clock", nullptr, nullptr, nullptr, operations::DebugClock, kBodyLimit, true},
    {"POST", "/debug/order", &cashout::kDebugOrder, &cashout::kDebugOrderReply, cashout::DebugOrder, nullptr, kBodyLimit,
     true},
    {"POST", "/debug/turntable", nullptr, nullptr, nullptr, turntable::DebugScript, kBodyLimit, true},
};

}  // namespace

// The span views the static array without copying it, so a row's address stays valid for the whole
// run.
std::span<const Route> Routes() { return kRoutes; }

// Only the query and the leading slashes are normalised. Inner and trailing slashes stay, which is
// why "/dashboard" and "/dashboard/" are separate rows, and "/b//shop" does not find "/b/shop".
std::string RoutePath(std::string_view target) {
    // Without a '?' find gives npos, and substr then keeps the whole target.
    target = target.substr(0, target.find('?'));
    size_t i = 0;
    while (i < target.size() && target[i] == '/') ++i;
    // An empty target, "///" and "/?x=1" all come out as "/", which is itself a row of the table
    // for POST.
    return "/" + std::string(target.substr(i));
}

// Matching is case-sensitive. A known path with the wrong method gives null just as an unknown
// path does, so the caller cannot tell the two apart from the result.
const Route* FindRoute(std::string_view method, std::string_view target) {
    // Built on the first call and only read afterwards; the language makes concurrent first calls
    // wait until it is complete.
    static const std::unordered_map<std::string, const Route*> byPath = [] {
        std::unordered_map<std::string, const Route*> m;
        // The key is method, space, path, such as "POST /b/shop", so one path can have a row for
        // each method. emplace keeps the first entry: a later row with the same method and path
        // would never be found.
        for (const Route& r : kRoutes) m.emplace(std::string(r.method) + " " + std::string(r.path), &r);
        return m;
    }();
    // The key must be put together exactly as in the index above, or no route matches.
    auto it = byPath.find(std::string(method) + " " + RoutePath(target));
    return it == byPath.end() ? nullptr : it->second;
}

}  // namespace morvelith::server
