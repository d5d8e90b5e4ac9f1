#include "server/ServerRules.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "server/Money.h"

namespace morvelith::server {
namespace {

using nlohmann::json;

// Walks the document and names the member of any value it refuses.
class Reader {
public:
    Reader(const json& j, std::string path) : j_(j), path_(std::move(path)) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw RulesError((path_.empty() ? std::string("document") : path_) + ": " + what);
    }
    Reader At(const std::string& key) const {
        if (!j_.is_object()) Fail("not an object");
        auto it = j_.find(key);
        std::string p = path_.empty() ? key : path_ + "." + key;
        if (it == j_.end()) throw RulesError(p + ": missing");
        return Reader(*it, p);
    }
    bool Has(const std::string& key) const { return j_.is_object() && j_.contains(key); }
    Reader Index(size_t i) const { return Reader(j_.at(i), path_ + "[" + std::to_string(i) + "]"); }
    size_t Size() const {
        if (!j_.is_array()) Fail("not an array");
        return j_.size();
    }
    int64_t Int(int64_t lo, int64_t hi) const {
        if (!j_.is_number_integer()) Fail("not an integer");
        int64_t v = j_.get<int64_t>();
        if (v < lo || v > hi) Fail("out of range " + std::to_string(lo) + ".." + std::to_string(hi));
        return v;
    }
    double Number(double lo, double hi) const {
        if (!j_.is_number()) Fail("not a number");
        double v = j_.get<double>();
        if (!(v >= lo && v <= hi)) Fail("out of range");
        return v;
    }
    bool Bool() const {
        if (!j_.is_boolean()) Fail("not true or false");
        return j_.get<bool>();
    }
    std::string String(size_t maxLen = 256) const {
        if (!j_.is_string()) Fail("not a string");
        auto s = j_.get<std::string>();
        if (s.size() > maxLen) Fail("longer than " + std::to_string(maxLen));
        return s;
    }
    int64_t MoneyText() const {
        auto v = Money::Parse(String(32));
        if (!v) Fail("not an amount such as \"0.25\"");
        return *v;
    }
    std::vector<int> IntList(int64_t lo, int64_t hi, size_t minSize = 0) const {
        std::vector<int> out;
        for (size_t i = 0; i < Size(); ++i) out.push_back(static_cast<int>(Index(i).Int(lo, hi)));
        if (out.size() < minSize) Fail("needs at least " + std::to_string(minSize) + " entries");
        return out;
    }
    const json& Raw() const { return j_; }

private:
    const json& j_;
    std::string path_;
};

constexpr int64_t kMaxGold = 1'000'000'000;
constexpr int64_t kMaxCount = 1'000'000;
constexpr int64_t kMaxMillis = 30LL * 24 * 3600 * 1000;

constexpr int64_t kMaxSeconds = 7LL * 24 * 3600;

void ReadLimits(const Reader& root, LimitRules& l) {
    if (!root.Has("limits")) return;
    auto limits = root.At("limits");
    if (!limits.Raw().is_object()) limits.Fail("not an object");
    // A misspelt limit would silently be no limit.
    for (const auto& [key, value] : limits.Raw().items())
        if (key != "passCooldownSeconds" && key != "minLevelSeconds" && key != "maxLevel" && key != "dailyMoney" &&
            key != "dailyGold" && key != "newPlayersPerAddress")
            limits.Fail("unknown member " + key);
    if (limits.Has("passCooldownSeconds")) {
        auto c = limits.At("passCooldownSeconds");
        l.passCooldownFromDocument = c.Raw().is_string();
        if (l.passCooldownFromDocument) {
            if (c.String() != "popRedPacket") c.Fail("seconds, or \"popRedPacket\" for the served document's");
        } else {
            l.passCooldownMs = c.Int(0, kMaxSeconds) * 1000;
        }
    }
    if (limits.Has("minLevelSeconds")) l.minLevelMs = limits.At("minLevelSeconds").Int(0, kMaxSeconds) * 1000;
    if (limits.Has("maxLevel")) l.maxLevel = limits.At("maxLevel").Int(0, kMaxCount);
    // null: no cap.
    if (limits.Has("dailyMoney"))
        l.dailyMoneyBase = limits.At("dailyMoney").Raw().is_null() ? LimitRules::kNoCap : limits.At("dailyMoney").MoneyText();
    if (limits.Has("dailyGold"))
        l.dailyGold = limits.At("dailyGold").Raw().is_null() ? LimitRules::kNoCap : limits.At("dailyGold").Int(0, kMaxGold);
    if (limits.Has("newPlayersPerAddress")) {
        auto b = limits.At("newPlayersPerAddress");
        l.newPlayerBurst = b.At("burst").Int(0, kMaxCount);
        l.newPlayersPerHour = b.At("perHour").Int(0, 3600 * kMaxCount);
    }
}

void ReadDomestic(const Reader& root, DomesticRules& d) {
    if (!root.Has("domestic")) return;
    auto dom = root.At("domestic");
    if (!dom.Raw().is_object()) dom.Fail("not an object");
    static const char* kMembers[] = {"envelopeSeconds", "envelopeAmounts", "withdrawalTiers", "goldCash",
                                     "goldLists", "goldPieceSeconds", "bubbleGold", "bubbleSeconds"};
    for (const auto& [key, value] : dom.Raw().items())
        if (std::find(std::begin(kMembers), std::end(kMembers), key) == std::end(kMembers))
            dom.Fail("unknown member " + key);
    if (dom.Has("envelopeSeconds")) d.envelopeMs = dom.At("envelopeSeconds").Int(0, kMaxSeconds) * 1000;
    if (dom.Has("envelopeAmounts")) {
        auto a = dom.At("envelopeAmounts");
        d.envelopeAmountsBase.clear();
        for (size_t i = 0; i < a.Size(); ++i) d.envelopeAmountsBase.push_back(a.Index(i).MoneyText());
        if (d.envelopeAmountsBase.empty()) a.Fail("needs at least one amount");
        for (int64_t v : d.envelopeAmountsBase)
            if (v == 0) a.Fail("amounts must be above zero");
    }
    if (dom.Has("withdrawalTiers")) d.withdrawalTiers = dom.At("withdrawalTiers").IntList(1, kMaxGold, 1);
    if (dom.Has("goldCash")) {
        auto g = dom.At("goldCash");
        d.goldCashGold = g.At("gold").Int(1, INT32_MAX);
        d.goldCashNum = static_cast<int>(g.At("cashNum").Int(1, kMaxGold));
    }
    if (dom.Has("goldLists")) {
        auto lists = dom.At("goldLists");
        d.goldLists.clear();
        for (size_t i = 0; i < lists.Size(); ++i) {
            auto list = lists.Index(i);
            d.goldLists.push_back(list.IntList(1, kMaxGold, 1));
            if (d.goldLists.back().size() > 100) list.Fail("at most 100 pieces");
        }
        if (d.goldLists.empty()) lists.Fail("needs at least one list");
    }
    if (dom.Has("goldPieceSeconds")) d.goldPieceMs = dom.At("goldPieceSeconds").Int(0, kMaxSeconds) * 1000;
    if (dom.Has("bubbleGold")) d.bubbleGold = dom.At("bubbleGold").IntList(1, kMaxGold, 1);
    if (dom.Has("bubbleSeconds")) d.bubbleMs = dom.At("bubbleSeconds").Int(0, kMaxSeconds) * 1000;
}

void ReadReport(const Reader& root, ReportRules& r) {
    if (!root.Has("report")) return;
    auto report = root.At("report");
    if (!report.Raw().is_object()) report.Fail("not an object");
    for (const auto& [key, value] : report.Raw().items())
        if (key != "intervalTime" && key != "poolSize" && key != "loginRetryCount" && key != "events" &&
            key != "keepDays")
            report.Fail("unknown member " + key);
    // The game's own bounds: a value beyond them would be cut there anyway.
    if (report.Has("intervalTime")) r.intervalTime = static_cast<int>(report.At("intervalTime").Int(5, 86400));
    if (report.Has("poolSize")) r.poolSize = static_cast<int>(report.At("poolSize").Int(1, 10000));
    if (report.Has("loginRetryCount")) r.loginRetryCount = static_cast<int>(report.At("loginRetryCount").Int(0, 1000));
    if (report.Has("keepDays")) r.keepDays = static_cast<int>(report.At("keepDays").Int(1, 3650));
    if (!report.Has("events")) return;
    auto events = report.At("events");
    if (events.Size() > 10000) events.Fail("more than 10000 events");
    std::set<std::string> names;
    for (size_t i = 0; i < events.Size(); ++i) {
        auto e = events.Index(i);
        ReportEventRule rule{e.At("name").String(128), static_cast<int>(e.Has("id") ? e.At("id").Int(0, INT32_MAX) : 0),
                             static_cast<int>(e.Has("off") ? e.At("off").Int(0, 1) : 0)};
        if (rule.name.empty()) e.At("name").Fail("empty");
        if (!names.insert(rule.name).second) e.At("name").Fail("listed twice");
        r.events.push_back(std::move(rule));
    }
}

void ReadSteps(const Reader& r, std::vector<int>& ad, std::vector<int>& time) {
    ad = r.At("ad").IntList(0, 1000, 1);
    time = r.At("time").IntList(0, kMaxMillis, 1);
    if (ad.size() != time.size()) r.Fail("ad and time need one entry per step");
    // A step asking for neither would let one tap skip it: one step per
    // Next holds only while every step waits for something.
    for (size_t i = 0; i < ad.size(); ++i)
        if (ad[i] == 0 && time[i] == 0) r.Fail("step " + std::to_string(i) + " needs videos or a countdown");
}

constexpr size_t kMaxOrderSteps = 5;

void ReadOfferSteps(const Reader& r, CashOfferRule& c) {
    ReadSteps(r, c.ad, c.time);
    if (c.ad.size() > kMaxOrderSteps) r.Fail("at most five steps");
    c.failWhenLate.assign(c.ad.size(), false);
    if (!r.Has("failSteps")) {
        c.failWhenLate[0] = true;
        return;
    }
    for (int step : r.At("failSteps").IntList(0, static_cast<int64_t>(c.ad.size()) - 1))
        c.failWhenLate[static_cast<size_t>(step)] = true;
}

void ReadPhone(const Reader& root, PhoneRule& p) {
    auto phone = root.At("phone");
    p.level = static_cast<int>(phone.At("level").Int(0, kMaxCount));
    ReadSteps(phone, p.ad, p.time);
    // The order's steps 0-3 are the game's windows.
    if (p.ad.size() != 4)
        phone.Fail("ad and time need four steps (0-3); a copy an older server made lacks them: remove it from the "
                   "data folder to take the shipped one");
    if (!phone.Has("ranking")) return;
    auto ranking = phone.At("ranking");
    p.rankingStart = static_cast<int>(ranking.At("start").Int(1, kMaxCount));
    p.rankingFall = ranking.At("fall").IntList(0, kMaxCount, 1);
}

bool IsResourceName(const std::string& s) {
    if (s.empty()) return false;
    for (char ch : s)
        if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-')) return false;
    return true;
}

void ReadTurntable(const Reader& root, ServerRules& r) {
    auto wheel = root.At("turntable");
    if (wheel.Size() != 6) wheel.Fail("needs exactly six entries");
    double total = 0;
    for (size_t i = 0; i < wheel.Size(); ++i) {
        auto t = wheel.Index(i);
        TurntableRule tr;
        tr.id = static_cast<int>(t.At("id").Int(1, 1000));
        tr.bonusType = static_cast<int>(t.At("bonusType").Int(1, 2));
        tr.bonusRate = t.At("bonusRate").Number(0, 1e6);
        tr.weight = t.At("weight").Number(-1e6, 1e6);
        tr.icon = t.At("icon").String(64);
        // The game loads it as a resource path.
        if (!IsResourceName(tr.icon)) t.At("icon").Fail("only letters, digits, \"_\" and \"-\"");
        total += std::max(0.0, tr.weight);
        r.turntable.push_back(tr);
    }
    if (total <= 0) wheel.Fail("needs an entry of positive weight");
    if (root.Has("turntableScript")) r.turntableScript = root.At("turntableScript").IntList(1, 6);

    auto extras = root.At("turntableExtras");
    for (size_t i = 0; i < extras.Size(); ++i) {
        auto e = extras.Index(i);
        int id = static_cast<int>(e.At("id").Int(1, 1000));
        if (!r.turntableExtras.empty() && id <= r.turntableExtras.back().id) e.At("id").Fail("ids must ascend");
        r.turntableExtras.push_back({id, e.At("reward").MoneyText()});
    }
}

BubbleRule ReadBubble(const Reader& b, int id) {
    BubbleRule br;
    br.id = id;
    br.type = static_cast<int>(b.At("type").Int(1, 2));
    br.amount = br.type == 1 ? b.At("amount").MoneyText() : b.At("amount").Int(1, kMaxGold);
    return br;
}

void ReadBubbles(const Reader& root, ServerRules& r) {
    auto bubbles = root.At("bubbles");
    if (bubbles.Size() == 0 || bubbles.Size() > kMaxBubbles)
        bubbles.Fail("needs 1 to " + std::to_string(kMaxBubbles) + " bubbles");
    for (size_t i = 0; i < bubbles.Size(); ++i) {
        auto b = bubbles.Index(i);
        int id = static_cast<int>(b.At("id").Int(1, 1000));
        for (const auto& other : r.bubbles)
            if (other.id == id) b.At("id").Fail("listed twice");
        r.bubbles.push_back(ReadBubble(b, id));
    }
    if (root.Has("bubbleExtra")) r.bubbleExtra = ReadBubble(root.At("bubbleExtra"), 0);
}

}  // namespace

ServerRules ServerRules::FromJson(const json& doc) {
    Reader root(doc, "");
    if (!doc.is_object()) root.Fail("not an object");
    ServerRules r;
    r.seed = static_cast<uint64_t>(root.At("seed").Int(0, INT64_MAX));

    auto countries = root.At("countries");
    for (size_t i = 0; i < countries.Size(); ++i) {
        auto c = countries.Index(i);
        CountryRule cr;
        cr.id = static_cast<int>(c.At("id").Int(0, 1000));
        if (cr.id != static_cast<int>(i)) c.At("id").Fail("countries must be listed by id from 0");
        cr.countryCode = c.At("countryCode").String(8);
        cr.currencySymbol = c.At("currencySymbol").String(16);
        cr.parities = static_cast<int>(c.At("parities").Int(0, 1));
        auto rate = Money::ParseScaled(c.At("rate").String(24), 3);
        if (!rate || *rate == 0 || *rate > 1'000'000'000) c.At("rate").Fail("not a positive rate such as \"4.5\"");
        cr.rateMilli = *rate;
        r.countries.push_back(cr);
    }
    if (r.countries.empty()) countries.Fail("needs at least one country");

    auto np = root.At("newPlayer");
    r.newPlayerCountry = static_cast<int>(np.At("country").Int(0, static_cast<int64_t>(r.countries.size()) - 1));
    r.newPlayerGold = np.At("gold").Int(0, kMaxGold);
    r.newPlayerCashBase = np.At("cash").MoneyText();

    auto login = root.At("login");
    r.cashLimit = static_cast<int>(login.At("cashLimit").Int(0, kMaxGold));
    r.surplusBubbleCount = static_cast<int>(login.At("surplusBubbleCount").Int(0, kMaxCount));
    r.turntableSpins = static_cast<int>(login.At("turntableSpins").Int(0, kMaxCount));
    r.phoneDurationDays = static_cast<int>(login.At("phoneDurationDays").Int(0, 3650));
    r.goldList = login.At("goldList").IntList(0, kMaxGold, 1);

    auto pass = root.At("gamePass").At("amounts");
    for (size_t i = 0; i < pass.Size(); ++i) r.passAmountsBase.push_back(pass.Index(i).MoneyText());
    if (r.passAmountsBase.empty()) pass.Fail("needs at least one amount");
    for (int64_t a : r.passAmountsBase)
        if (a == 0) pass.Fail("amounts must be above zero");

    auto gift = root.At("passGift").At("gold");
    for (int g : gift.IntList(1, kMaxGold, 1)) r.giftGold.push_back(g);

    auto shop = root.At("shop");
    for (size_t i = 0; i < shop.Size(); ++i) {
        auto s = shop.Index(i);
        int id = static_cast<int>(s.At("shopId").Int(1, 1000));
        if (r.shopPrices.count(id)) s.At("shopId").Fail("listed twice");
        r.shopPrices[id] = s.At("price").Int(0, kMaxGold);
    }

    auto pays = root.At("payTypes");
    static const char* kPayStrings[] = {"payType", "payPlatform", "bankCode", "on", "payeeName", "payeePhone",
                                        "phoneAreaCode", "account", "payeeAccountType", "payeeBankBranch",
                                        "checkDigit", "payeeDocumentId"};
    for (size_t i = 0; i < pays.Size(); ++i) {
        auto p = pays.Index(i);
        nlohmann::ordered_json m;
        m["id"] = p.At("id").Int(1, 1000);
        m["countryId"] = p.At("countryId").Int(0, static_cast<int64_t>(r.countries.size()) - 1);
        for (const char* k : kPayStrings) m[k] = p.At(k).String(64);
        r.payTypes.push_back(std::move(m));
    }

    auto offers = root.At("cashOffers");
    std::vector<CashOfferRule> money, gold;
    for (size_t i = 0; i < offers.Size(); ++i) {
        auto o = offers.Index(i);
        CashOfferRule c;
        c.cashType = static_cast<int>(o.At("cashType").Int(1, 2));
        c.amountBase = o.At("cashAmount").MoneyText();
        if (c.cashType == 2) c.costGold = o.At("costGold").Int(1, kMaxGold);
        c.autoPay = static_cast<int>(o.At("auto").Int(0, 1));
        c.naturalOn = static_cast<int>(o.At("naturalOn").Int(0, 1));
        ReadOfferSteps(o.At("steps"), c);
        (c.cashType == 1 ? money : gold).push_back(std::move(c));
    }
    r.cashOffers = std::move(money);
    r.cashOffers.insert(r.cashOffers.end(), gold.begin(), gold.end());
    if (r.cashOffers.empty()) offers.Fail("needs at least one offer");

    if (root.Has("claimsCountAsVideos")) r.claimsCountAsVideos = root.At("claimsCountAsVideos").Bool();
    ReadPhone(root, r.phone);
    ReadTurntable(root, r);
    ReadBubbles(root, r);
    ReadLimits(root, r.limits);
    ReadDomestic(root, r.domestic);
    ReadReport(root, r.report);
    return r;
}

ServerRules ServerRules::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw RulesError(path + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    json doc = json::parse(ss.str(), nullptr, false);
    if (doc.is_discarded()) throw RulesError(path + ": not valid JSON");
    try {
        return FromJson(doc);
    } catch (const RulesError& e) {
        throw RulesError(path + ": " + e.what());
    }
}

const CountryRule& ServerRules::Country(int id) const {
    if (id < 0 || id >= static_cast<int>(countries.size())) return countries[static_cast<size_t>(newPlayerCountry)];
    return countries[static_cast<size_t>(id)];
}

int64_t ServerRules::LocalMoney(int countryId, int64_t baseMinor) const {
    const auto& c = Country(countryId);
    return Money::Scale(baseMinor, c.rateMilli, c.parities == 1);
}

size_t ServerRules::Draw(uint64_t stream, int64_t playerId, int64_t counter, size_t size) const {
    // splitmix64 over the mixed inputs: cheap, stateless and well spread.
    uint64_t x = seed ^ (stream * 0x9E3779B97F4A7C15ULL) ^ (static_cast<uint64_t>(playerId) << 21) ^
                 static_cast<uint64_t>(counter) * 0xD1B54A32D192ED03ULL;
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    x ^= x >> 31;
    return size == 0 ? 0 : static_cast<size_t>(x % size);
}

}  // namespace morvelith::server
