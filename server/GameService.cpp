#include "server/GameService.h"

#include <openssl/evp.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "server/Money.h"

namespace morvelith::server {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Thrown inside a transaction to refuse the request: rolls back, answers the notice.
struct Refusal {
    std::string text;
};

constexpr size_t kMaxString = 256;
// What is kept of an install referrer; a longer one is cut, never refused
// (the player cannot change what the app store handed over).
constexpr size_t kMaxReferrer = 2048;
constexpr size_t kMaxDeviceId = 128;
constexpr int64_t kMaxId = 1'000'000;      // ids of rewards, shop items, levels
constexpr int64_t kMaxGold = INT32_MAX;    // gold travels as a 32-bit int

enum RewardType { kCash = 1, kCoin = 2, kShowExtra = 7 };
enum : uint64_t { kStreamPass = 1, kStreamGift = 2 };

// Typed access to the request members; absent members keep their defaults,
// present ones must have the right type and a sane size.
class Body {
public:
    explicit Body(const json& j) : j_(j) {}
    const json& Raw() const { return j_; }
    int64_t Int(const char* key, int64_t lo, int64_t hi, int64_t def = 0) const {
        auto it = j_.find(key);
        if (it == j_.end()) return def;
        if (!it->is_number_integer()) throw Refusal{std::string("invalid ") + key};
        if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
            throw Refusal{std::string("invalid ") + key};
        int64_t v = it->get<int64_t>();
        if (v < lo || v > hi) throw Refusal{std::string("invalid ") + key};
        return v;
    }
    void String(const char* key, size_t maxLen = kMaxString) const {
        auto it = j_.find(key);
        if (it == j_.end()) return;
        if (!it->is_string() || it->get_ref<const std::string&>().size() > maxLen)
            throw Refusal{std::string("invalid ") + key};
    }

private:
    const json& j_;
};

struct Context {
    const ServerRules& rules;
    int64_t now;
    Body body;
    int64_t userId;
    std::string deviceKey;
    mutable int64_t playerId = 0;  // the resolved player, for the log
    mutable std::string logNote;   // added to the log's result
};

PlayerRecord FreshPlayer(const Context& c) {
    PlayerRecord p;
    p.deviceKey = c.deviceKey;
    p.country = c.rules.newPlayerCountry;
    p.gold = c.rules.newPlayerGold;
    p.cash = c.rules.LocalMoney(p.country, c.rules.newPlayerCashBase);
    p.createdMs = p.updatedMs = c.now;
    return p;
}

// The device's own player, created on first contact.
PlayerRecord DevicePlayer(StoreSession& s, const Context& c, bool lock) {
    std::optional<PlayerRecord> p;
    if (!lock) p = s.FindPlayerByDevice(c.deviceKey, false);
    if (!p) p = s.FindOrCreatePlayer(FreshPlayer(c));
    c.playerId = p->id;
    return *p;
}

// The player the request speaks for: found by device for id 0, otherwise
// the id must belong to the device in the header.
PlayerRecord Resolve(StoreSession& s, const Context& c, bool lock) {
    if (c.userId == 0) return DevicePlayer(s, c, lock);
    std::optional<PlayerRecord> p = s.FindPlayerById(c.userId, lock);
    if (!p || p->deviceKey != c.deviceKey) throw Refusal{GameService::kUnknownPlayer};
    c.playerId = p->id;
    return *p;
}

ordered_json Balances(const PlayerRecord& p) {
    ordered_json r;
    r["sumCash"] = Money::ToJson(p.cash);
    r["currentGold"] = p.gold;
    return r;
}

ordered_json Login(StoreSession& s, const Context& c) {
    for (const char* key : {"device", "deviceidfa", "appversion", "deviceudid", "gamePackage", "realGamePackage",
                            "channelId", "IMEI", "OAID", "Android_id", "deviceidfv", "gps_adid"})
        c.body.String(key);
    // Any length: the login does not keep it, and refusing it would lock
    // the device out of every later login.
    c.body.String("InstallReferrer", SIZE_MAX);
    c.body.Int("language", 0, 10000);
    // The login names the device's own player whatever id the app kept: an
    // id this server never issued, or issued to another device since (its
    // store was made anew), would otherwise keep the app from ever logging
    // in. Nothing is taken on trust: the device finds only its own player.
    PlayerRecord p = DevicePlayer(s, c, false);
    const auto& r = c.rules;
    ordered_json extras = ordered_json::array();
    for (const auto& e : r.turntableExtras)
        extras.push_back({{"id", e.id}, {"state", 0}, {"reward", Money::ToJson(r.LocalMoney(p.country, e.rewardBase))}});
    ordered_json out;
    out["id"] = p.id;
    out["hasRedPacket"] = r.hasRedPacket;
    out["sumCash"] = Money::ToJson(p.cash);
    out["surplusTurntableNum"] = r.turntableSpins;
    out["surplusBubbleCount"] = r.surplusBubbleCount;
    out["cashLimit"] = r.cashLimit;
    out["currentGold"] = p.gold;
    out["goldList"] = json(r.goldList).dump();
    out["bMaxTurntableNum"] = r.turntableSpins;
    out["phoneDuration"] = r.phoneDurationDays;
    out["countDownList"] = "[]";  // no cash-out orders yet
    out["turntableExtraList"] = extras.dump();
    out["time"] = c.now;
    out["updateTime"] = p.createdMs;
    out["language"] = p.country;
    return out;
}

ordered_json GamePass(StoreSession& s, const Context& c) {
    // One pending amount at a time: asking again offers the same amount. Only
    // drawing a new one needs the row lock; a repeated offer is a plain read.
    PlayerRecord p = Resolve(s, c, false);
    if (p.pendingPass == 0) p = Resolve(s, c, true);
    if (p.pendingPass == 0) {
        const auto& list = c.rules.passAmountsBase;
        size_t i = c.rules.Draw(kStreamPass, p.id, p.passesDrawn, list.size());
        p.pendingPass = c.rules.LocalMoney(p.country, list[i]);
        p.passesDrawn += 1;
        p.updatedMs = c.now;
        s.SavePlayer(p);
    }
    return {{"unclaimedRed", Money::ToJson(p.pendingPass)}};
}

ordered_json ReceiveReward(StoreSession& s, const Context& c, int operateType, int64_t id) {
    PlayerRecord p = Resolve(s, c, true);
    int64_t paidMoney = 0, paidGold = 0;
    if (operateType == kCash && p.pendingPass > 0) {
        if (p.cash > Money::kMaxMinor - p.pendingPass) throw Refusal{GameService::kBalanceLimit};
        paidMoney = p.pendingPass;
        p.cash += paidMoney;
        p.pendingPass = 0;
        p.passesPaid += 1;
    } else if (operateType == kCoin && p.giftsPaid < id) {
        // `id` is the number of passed levels: one gift per passed level.
        const auto& list = c.rules.giftGold;
        paidGold = list[c.rules.Draw(kStreamGift, p.id, p.giftsPaid, list.size())];
        if (p.gold > kMaxGold - paidGold) throw Refusal{GameService::kBalanceLimit};
        p.gold += paidGold;
        p.giftsPaid += 1;
    }
    if (paidMoney || paidGold) {
        p.updatedMs = c.now;
        s.SavePlayer(p);
    }
    ordered_json out = Balances(p);
    out["operateType"] = operateType;
    out["bonusNum"] = paidMoney ? Money::ToJson(paidMoney) : static_cast<double>(paidGold);
    return out;
}

ordered_json Shop(StoreSession& s, const Context& c, int64_t price) {
    PlayerRecord p = Resolve(s, c, true);
    bool bought = p.gold >= price;
    if (bought) {
        p.gold -= price;
        p.updatedMs = c.now;
        s.SavePlayer(p);
    }
    ordered_json out;
    out["currentGold"] = p.gold;
    out["sumCash"] = Money::ToJson(p.cash);
    out["result"] = bought;
    return out;
}

// The first `max` bytes of UTF-8 text, not cutting a character in two.
std::string CutUtf8(const std::string& text, size_t max) {
    if (text.size() <= max) return text;
    size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// The install referrer of the player's app: kept (the last one sent wins),
// answered with nothing, as the client expects no reply.
ordered_json InstallReferrer(StoreSession& s, const Context& c) {
    auto it = c.body.Raw().find("InstallReferrer");
    if (it == c.body.Raw().end() || !it->is_string()) throw Refusal{"invalid InstallReferrer"};
    const std::string& sent = it->get_ref<const std::string&>();
    // PostgreSQL text holds no NUL, and no app store's referrer has one.
    if (sent.find('\0') != std::string::npos) throw Refusal{"invalid InstallReferrer"};
    PlayerRecord p = Resolve(s, c, false);
    std::string kept = CutUtf8(sent, kMaxReferrer);
    c.logNote = "referrer " + std::to_string(kept.size()) + " bytes";
    if (kept.size() < sent.size()) c.logNote += " (cut from " + std::to_string(sent.size()) + ")";
    s.SaveInstallReferrer(p.id, kept, c.now);
    return nullptr;
}

ordered_json BubblePage(const ServerRules& r, const PlayerRecord& p) {
    ordered_json page = ordered_json::array();
    for (const auto& b : r.bubbles) {
        double amount = b.type == 1 ? Money::ToJson(r.LocalMoney(p.country, b.amount)) : static_cast<double>(b.amount);
        page.push_back({{"id", b.id}, {"type", b.type}, {"amount", amount}, {"status", 0}});
    }
    return page;
}

void CashPages(const ServerRules& r, const PlayerRecord& p, ordered_json& out) {
    ordered_json cash = ordered_json::array(), loops = ordered_json::array();
    for (size_t i = 0; i < r.cashOffers.size(); ++i) {
        const auto& o = r.cashOffers[i];
        int cashId = static_cast<int>(i) + 1;
        double amount = Money::ToJson(r.LocalMoney(p.country, o.amountBase));
        cash.push_back({{"id", cashId}, {"cashId", cashId}, {"cashType", o.cashType}, {"cashAmount", amount},
                        {"cost", o.cashType == 1 ? amount : static_cast<double>(o.costGold)}, {"auto", o.autoPay},
                        {"naturalOn", o.naturalOn}});
        loops.push_back({{"cashId", cashId}, {"ad", o.ad}, {"time", o.time}});
    }
    out["cashPage"] = std::move(cash);
    out["BCashLoopTemplate"] = std::move(loops);
}

// Only the pages of the asked model are sent: the client replaces every page
// present in a reply, so an empty page would wipe one it already holds.
ordered_json InitTemplate(StoreSession& s, const Context& c, int operateType) {
    // Asked for before the login: by device, as the login (its reply carries
    // the player's id).
    PlayerRecord p = DevicePlayer(s, c, false);
    const auto& r = c.rules;
    ordered_json out;
    out["operateType"] = operateType;
    out["surplusTurntableNum"] = r.turntableSpins;
    out["userId"] = p.id;
    if (operateType == 1 || operateType == 2) CashPages(r, p, out);
    if (operateType == 1) {
        out["BPhoneTemplate"] = {{"level", r.phoneLevel}, {"ad", r.phoneAd}, {"time", r.phoneTime}};
        ordered_json wheel = ordered_json::array();
        for (const auto& t : r.turntable)
            wheel.push_back({{"id", t.id}, {"bonusType", t.bonusType}, {"bonusRate", t.bonusRate},
                             {"weight", t.weight}, {"icon", t.icon}});
        out["turntablePage"] = std::move(wheel);
    }
    if (operateType == 1 || operateType == 3) out["bubblePage"] = BubblePage(r, p);
    if (operateType == 4) {
        ordered_json countries = ordered_json::array(), pays = ordered_json::array();
        for (const auto& k : r.countries)
            countries.push_back({{"id", k.id}, {"parities", k.parities}, {"countryCode", k.countryCode},
                                 {"currencySymbol", k.currencySymbol}});
        for (const auto& t : r.payTypes)
            if (t["countryId"] == p.country) pays.push_back(t);
        out["countryPage"] = std::move(countries);
        out["payTypePage"] = std::move(pays);
    }
    return out;
}

enum class Route { Login, GamePass, ReceiveReward, Shop, InitTemplate, InstallReferrer, NotYet };

const std::unordered_map<std::string, Route>& Routes() {
    static const std::unordered_map<std::string, Route> routes = {
        {"/login/v2", Route::Login},
        {"/b/game/pass", Route::GamePass},
        {"/b/receive/reward", Route::ReceiveReward},
        {"/b/shop", Route::Shop},
        {"/init/template", Route::InitTemplate},
        {"/look/ad/v2", Route::NotYet},
        {"/cash/v2", Route::NotYet},
        {"/cash/record/v2", Route::NotYet},
        {"/cash/trigger/v2", Route::NotYet},
        {"/gold/cash", Route::NotYet},
        {"/gold/list", Route::NotYet},
        {"/bubble/receive", Route::NotYet},
        {"/b/turntable", Route::NotYet},
        {"/b/cash", Route::NotYet},
        {"/b/abroad/payment", Route::NotYet},
        {"/", Route::InstallReferrer},  // the install referrer has no path
    };
    return routes;
}

ServiceReply NoticeReply(std::string_view text, int64_t playerId = 0) {
    ServiceReply r;
    r.body = GameService::Notice(text);
    r.playerId = playerId;
    r.logResult = "notice: " + std::string(text);
    return r;
}

}  // namespace

GameService::GameService(Store& store, const ServerRules& rules, const ServerClock& clock)
    : store_(store), rules_(rules), clock_(clock) {}

std::string GameService::NormalizePath(std::string_view path) {
    size_t i = 0;
    while (i < path.size() && path[i] == '/') ++i;
    return "/" + std::string(path.substr(i));
}

std::string GameService::DeviceKey(std::string_view deviceUdid) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(deviceUdid.data(), deviceUdid.size(), digest, &len, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(len * 2);
    for (unsigned int i = 0; i < len; ++i) {
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 15]);
    }
    return out;
}

ServiceReply GameService::HandlePost(const ServiceRequest& request) {
    auto route = Routes().find(NormalizePath(request.path));
    if (route == Routes().end()) {
        ServiceReply r;
        r.status = 404;
        r.body = "not found";
        r.logResult = "not found";
        return r;
    }
    if (route->second == Route::NotYet) return NoticeReply(kNotAvailable);
    if (!request.deviceUdid || request.deviceUdid->empty() || request.deviceUdid->size() > kMaxDeviceId)
        return NoticeReply(kNoDevice);
    if (request.gamePackage && request.gamePackage->size() > kMaxString) return NoticeReply("invalid gamePackage");

    json doc = json::parse(request.body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return NoticeReply(kInvalidBody);

    Context c{rules_, clock_.NowMs(), Body(doc), 0, DeviceKey(*request.deviceUdid), 0, {}};
    try {
        c.userId = c.body.Int("userID", 0, INT64_MAX);
        std::function<ordered_json(StoreSession&)> work;
        switch (route->second) {
            case Route::Login:
                work = [&](StoreSession& s) { return Login(s, c); };
                break;
            case Route::GamePass:
                work = [&](StoreSession& s) { return GamePass(s, c); };
                break;
            case Route::ReceiveReward: {
                int type = static_cast<int>(c.body.Int("operateType", INT_MIN, INT_MAX));
                int64_t id = c.body.Int("id", 0, kMaxId);
                if (type < kCash || type > kShowExtra) throw Refusal{"invalid operateType"};
                if (type != kCash && type != kCoin) throw Refusal{kNotAvailable};
                work = [&c, type, id](StoreSession& s) { return ReceiveReward(s, c, type, id); };
                break;
            }
            case Route::Shop: {
                auto price = rules_.shopPrices.find(static_cast<int>(c.body.Int("shopId", 0, kMaxId)));
                if (price == rules_.shopPrices.end()) throw Refusal{"invalid shopId"};
                work = [&c, cost = price->second](StoreSession& s) { return Shop(s, c, cost); };
                break;
            }
            case Route::InitTemplate: {
                int type = static_cast<int>(c.body.Int("operateType", INT_MIN, INT_MAX));
                c.body.Int("language", 0, 10000);
                if (type < 1 || type > 4) throw Refusal{"invalid operateType"};
                work = [&c, type](StoreSession& s) { return InitTemplate(s, c, type); };
                break;
            }
            case Route::InstallReferrer:
                work = [&c](StoreSession& s) { return InstallReferrer(s, c); };
                break;
            case Route::NotYet:
                break;
        }
        ordered_json reply;
        store_.Transact([&](StoreSession& s) { reply = work(s); });
        ServiceReply r;
        // Null: a request that expects no reply gets an empty body.
        r.body = reply.is_null() ? std::string() : reply.dump();
        r.playerId = c.playerId;
        r.logResult = c.logNote.empty() ? "ok" : "ok, " + c.logNote;
        return r;
    } catch (const Refusal& refusal) {
        return NoticeReply(refusal.text, c.playerId);
    } catch (const StoreError& e) {
        ServiceReply r;
        r.status = 503;
        r.body = Notice(kBusy);
        r.logResult = std::string("store error: ") + e.what();
        return r;
    }
}

}  // namespace morvelith::server
