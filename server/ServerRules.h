#pragma once
// The server's own rules: amounts, lists, prices, catalogues and the seed,
// read from server-config.json in the data folder. Money in the file is
// decimal text in the base currency (dollars); each country scales it by its
// rate. Every value is checked when the file is read, so a request never
// meets a broken rule.
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace morvelith::server {

struct RulesError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct CountryRule {
    int id = 0;
    std::string countryCode;
    std::string currencySymbol;
    int parities = 0;       // 1: the currency has no decimals
    int64_t rateMilli = 1000;  // local units per base unit, times 1000
};

struct CashOfferRule {
    int cashType = 1;          // 1 paid with money, 2 paid with gold
    int64_t amountBase = 0;    // what the player receives, base minor units
    int64_t costGold = 0;      // gold offers: the price in gold
    int autoPay = 0;
    int naturalOn = 1;
    std::vector<int> ad;       // videos per step (at most five steps)
    std::vector<int> time;     // milliseconds per step, 0: no countdown
    // Per step: the order fails when the countdown ends with videos owed
    // ("failSteps" in the file, step 0 when absent).
    std::vector<bool> failWhenLate;
};

// The phone prize: its steps 0-3 and the queue place it shows.
struct PhoneRule {
    int level = 0;                  // the level goal, checked by the client
    std::vector<int> ad, time;      // four steps
    int rankingStart = 1000;        // the place of a new order
    std::vector<int> rankingFall;   // one drawn at each step on
};

struct TurntableRule {
    int id = 0;
    int bonusType = 1;
    double bonusRate = 0;  // the prize: money in the base currency, or gold
    double weight = 0;     // odds of the draw; 0 or less: never drawn
    std::string icon;      // a resource name: letters, digits, "_" and "-"
};

struct BubbleRule {
    int id = 0;
    int type = 1;          // 1 money (amount in base minor units), 2 gold
    int64_t amount = 0;
};

// A round's taken bubbles are kept as one 64-bit mask.
constexpr size_t kMaxBubbles = 62;

struct TurntableExtraRule {
    int id = 0;
    int64_t rewardBase = 0;
};

// What a player can take, whatever the app claims ("limits" in the file; a
// file without it, or without one of its members, gets these defaults).
struct LimitRules {
    static constexpr int64_t kNoCap = -1;

    // A new level-pass amount is drawn at most once per this time per
    // player. By default the smallest "popRedPacket" of the configuration
    // document the server serves (the game asks once per that time);
    // `passCooldownFromDocument` says that it still has to be read.
    int64_t passCooldownMs = 10'000;
    bool passCooldownFromDocument = true;
    // Pass gifts: at most one passed level per this time since the
    // player's first contact (0: no pace), and never beyond `maxLevel`.
    int64_t minLevelMs = 10'000;
    int64_t maxLevel = 100'000;
    // Per player and server day (UTC): money in base minor units, gold.
    int64_t dailyMoneyBase = 2000;
    int64_t dailyGold = 50'000;
    // New players per client address: a token bucket.
    int64_t newPlayerBurst = 1000;
    int64_t newPlayersPerHour = 3600;
};

// The domestic family's rules ("domestic" in the file; a file without it, or
// without one of its members, gets these defaults). Its other values are the
// login's: `cashLimit` (the withdrawal threshold), `surplusBubbleCount`
// (bubbles per server day) and `goldList` (every player's first list).
struct DomesticRules {
    // A new envelope once this long after the last one was paid (the first
    // at once): the shortest interval the game asks at.
    int64_t envelopeMs = 15'000;
    std::vector<int64_t> envelopeAmountsBase = {30, 50, 66, 88, 100};  // drawn per envelope
    // Money withdrawals besides the login's cashLimit, whole units.
    std::vector<int> withdrawalTiers = {100, 200};
    // The gold withdrawal: its price in gold, and what it pays out, whole units.
    int64_t goldCashGold = 1'000'000;
    int goldCashNum = 50;
    // The lists issued after the first, drawn per list.
    std::vector<std::vector<int>> goldLists = {{10, 20, 30, 50, 80}, {20, 20, 40, 60, 100}, {10, 30, 30, 50, 120}};
    // A list's pieces are credited at most one per this time since it was
    // issued (the first at once): the game drops one per its gold interval.
    int64_t goldPieceMs = 3'000;
    std::vector<int> bubbleGold = {30, 50, 80, 100};  // drawn per bubble
    int64_t bubbleMs = 100'000;                        // between two bubbles

    bool operator==(const DomesticRules&) const = default;
};

// The analytics trackers' settings ("report" in the file; defaults without
// it): what the login answer tells the game, and how long stored analytics
// are kept.
struct ReportEventRule {
    std::string name;  // the event as the game reports it
    int id = 0;        // non-zero: sent under this number
    int off = 0;       // non-zero: not recorded
};
struct ReportRules {
    int intervalTime = 30;      // seconds between uploads
    int poolSize = 30;          // events that make an upload due
    int loginRetryCount = 3;
    std::vector<ReportEventRule> events;
    int keepDays = 90;          // events, logins, track events and error reports older are deleted
};

class ServerRules {
public:
    uint64_t seed = 1;

    int newPlayerCountry = 0;
    int64_t newPlayerGold = 0;
    int64_t newPlayerCashBase = 0;

    int cashLimit = 100;
    int surplusBubbleCount = 10;
    int turntableSpins = 10;
    int phoneDurationDays = 7;
    std::vector<int> goldList;

    std::vector<int64_t> passAmountsBase;  // level-pass money, drawn per pass
    std::vector<int64_t> giftGold;         // pass gift gold, drawn per gift
    std::map<int, int64_t> shopPrices;     // shop id -> gold

    std::vector<CountryRule> countries;    // index == id
    std::vector<nlohmann::ordered_json> payTypes;  // records as sent
    std::vector<CashOfferRule> cashOffers; // money offers first: cashId = index + 1
    // Each paid claim of a level pass, gift, bubble, spin prize or box
    // takes one video off every open order's step.
    bool claimsCountAsVideos = true;
    PhoneRule phone;
    std::vector<TurntableRule> turntable;
    // Areas (1-6) of each player's first spins, for tests; then the draw.
    std::vector<int> turntableScript;
    std::vector<TurntableExtraRule> turntableExtras;  // ids ascending: spins needed
    std::vector<BubbleRule> bubbles;
    BubbleRule bubbleExtra{0, 1, 20};  // paid once every bubble of a round is taken
    LimitRules limits;
    DomesticRules domestic;
    ReportRules report;

    static ServerRules FromJson(const nlohmann::json& doc);
    static ServerRules FromFile(const std::string& path);

    const CountryRule& Country(int id) const;
    int64_t LocalMoney(int countryId, int64_t baseMinor) const;

    // A reproducible pick from 0..size-1: the same seed, stream, player and
    // counter give the same index in every server process.
    size_t Draw(uint64_t stream, int64_t playerId, int64_t counter, size_t size) const;
};

}  // namespace morvelith::server
