/*
 * Builds the replies to the login and to the catalogue request from the player's row, the rules
 * and the other route families. The schemas declare which fields each request and reply may have,
 * and Login and InitModel fill the replies through a ReplyObject. Both start from DevicePlayer on
 * the caller's session, so neither depends on the other having run. What the families contribute
 * is read through that same session, within one transaction.
 */
#include "server/routes/Account.h"

#include <cstdint>

#include "server/routes/Bubble.h"
#include "server/routes/Domestic.h"
#include "server/routes/Orders.h"
#include "server/routes/Records.h"
#include "server/routes/TurnTable.h"

namespace morvelith::server::account {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;
using namespace records;

constexpr Member kDevice = Member::Text("device");
constexpr Member kDeviceIdfa = Member::Text("deviceidfa");
constexpr Member kAppVersion = Member::Text("appversion");
constexpr Member kDeviceUdid = Member::Text("deviceudid");
constexpr Member kGamePackage = Member::Text("gamePackage");
constexpr Member kRealGamePackage = Member::Text("realGamePackage");
constexpr Member kChannelId = Member::Text("channelId");
constexpr Member kImei = Member::Text("IMEI");
constexpr Member kOaid = Member::Text("OAID");
constexpr Member kAndroidId = Member::Text("Android_id");
// Used in both directions: the requests carry it, and the login reply sends the player's country
// number under the same name.
constexpr Member kLanguage = Member::Int("language", 0, 10000);
constexpr Member kDeviceIdfv = Member::Text("deviceidfv");
constexpr Member kGpsAdid = Member::Text("gps_adid");
// Any length: the login does not keep it, and refusing it would lock the
// device out of every later login.
constexpr Member kInstallReferrer = Member::Text("InstallReferrer", SIZE_MAX);

constexpr Member kCashLimit = Member::Int("cashLimit");
constexpr Member kGoldList = Member::JsonText("goldList");
constexpr Member kBMaxTurntableNum = Member::Int("bMaxTurntableNum");
constexpr Member kPhoneDuration = Member::Int("phoneDuration");
constexpr Member kCountDownList = Member::JsonText("countDownList");
constexpr Member kTurntableExtraList = Member::JsonText("turntableExtraList");
constexpr Member kTime = Member::Long("time");
constexpr Member kUpdateTime = Member::Long("updateTime");

// The catalogue's models: 1 everything but the countries, 2 the cash-out
// offers, 3 the bubbles, 4 the countries and their pay types.
constexpr Member kModel = Member::Int("operateType", 1, 4).Required();
constexpr Member kUserIdReply = Member::Int("userId");
constexpr Member kCashPage = Member::List("cashPage", &kBCashModel);
constexpr Member kBubblePage = Member::List("bubblePage", &kBubbleModel);
constexpr Member kTurntablePage = Member::List("turntablePage", &kBTurntableModel);
constexpr Member kBPhoneTemplate = Member::Record("BPhoneTemplate", &kPhoneModel);
constexpr Member kBCashLoopTemplate = Member::List("BCashLoopTemplate", &kLoopModel);
constexpr Member kCountryPage = Member::List("countryPage", &kCountryModel);
constexpr Member kPayTypePage = Member::List("payTypePage", &kPayTypeModel);

}  // namespace

// None of these fields is marked required, unlike the catalogue's operateType.
const Schema kLogin = Schema::Request(
    "vesk.CGLogin", {&kDevice, &kDeviceIdfa, &kAppVersion, &kDeviceUdid, &kGamePackage, &kRealGamePackage, &kChannelId,
                &kImei, &kOaid, &kAndroidId, &kLanguage, &kDeviceIdfv, &kGpsAdid, &kInstallReferrer});
const Schema kLoginReply = Schema::Reply(
    "vesk.GCLogin", {&kId, &kHasRedPacket, &kSumCash, &kSurplusTurntableNum, &kSurplusBubbleCount, &kCashLimit,
                &kCurrentGold, &kGoldList, &kBMaxTurntableNum, &kPhoneDuration, &kCountDownList,
                &kTurntableExtraList, &kTime, &kUpdateTime, &kLanguage});
const Schema kInitModel = Schema::Request("CGInitModel", {&kModel, &kLanguage});
// Lists the fields of all four models together; a single reply carries the first three and those
// its model adds.
const Schema kInitModelReply = Schema::Reply(
    "GCInitModel", {&kModel, &kSurplusTurntableNum, &kUserIdReply, &kCashPage, &kBubblePage, &kTurntablePage,
                    &kBPhoneTemplate, &kBCashLoopTemplate, &kCountryPage, &kPayTypePage});

// Gathers the player's state from the domestic, turntable and orders families and adds limits from
// the rules. The player is looked up first because each of those calls needs the row or its id.
ordered_json Login(StoreSession& s, PlayerCall& c) {
    PlayerRecord p = DevicePlayer(s, c, false);
    const auto& r = c.rules;
    domestic::LoginState home = domestic::ForLogin(s, c, p);
    // Read once for two reply fields, what is left and what was granted, so the two numbers belong
    // to the same moment.
    const turntable::Spins spins = turntable::PlayerSpins(s, c, p.id);
    // Cash is kept in minor units and goes out through SetMoney, while gold is a plain count and
    // uses Set.
    return ReplyObject(kLoginReply)
        .Set(kId, p.id)
        .Set(kHasRedPacket, home.hasRedPacket)
        .SetMoney(kSumCash, p.cash)
        .Set(kSurplusTurntableNum, spins.left)
        .Set(kSurplusBubbleCount, home.surplusBubbleCount)
        .Set(kCashLimit, r.cashLimit)
        .Set(kCurrentGold, p.gold)
        .Set(kGoldList, std::move(home.goldList))
        .Set(kBMaxTurntableNum, spins.granted)
        .Set(kPhoneDuration, r.phoneDurationDays)
        .Set(kCountDownList, orders::CountDownList(s, c, p))
        .Set(kTurntableExtraList, turntable::ExtraList(s, c, p))
        // The first login's time, from which the game counts the phone
        // prize's days, and the time of this one.
        .Set(kTime, p.createdMs)
        .Set(kUpdateTime, c.now)
        .Set(kLanguage, p.country)
        .Json();
}

// Sends the part of the catalogue that operateType selects. Model 1 combines the cash offers of
// model 2 and the bubbles of model 3 with the phone and the wheel; model 4 stands apart with the
// countries and pay types.
ordered_json InitModel(StoreSession& s, PlayerCall& c) {
    // Asked for before the login: by device, as the login (its reply carries
    // the player's id).
    PlayerRecord p = DevicePlayer(s, c, false);
    const auto& r = c.rules;
    // The declared range of 1 to 4 fits an int, so the narrowing loses nothing.
    int model = static_cast<int>(c.body.Int(kModel));
    ReplyObject out(kInitModelReply);
    out.Set(kModel, model).Set(kSurplusTurntableNum, turntable::PlayerSpins(s, c, p.id).left).Set(kUserIdReply, p.id);
    if (model == 1 || model == 2) {
        // Created as arrays because a default-constructed json value is null, and without any
        // offers the reply would then carry null instead of an empty list.
        ordered_json cash = ordered_json::array(), loops = ordered_json::array();
        for (size_t i = 0; i < r.cashOffers.size(); ++i) {
            const auto& o = r.cashOffers[i];
            // An offer's id is its place in the rules counted from 1, so the first is 1 and not 0.
            // Reordering the offers or inserting one before others changes the ids that follow.
            int cashId = static_cast<int>(i) + 1;
            // The rules state one base amount per offer, and LocalMoney turns it into the amount
            // for the player's country.
            cash.push_back(CashOffer(cashId, o, r.LocalMoney(p.country, o.amountBase)));
            // Carries the same cashId as the offer, which is what ties the two lists together.
            loops.push_back(Loop(cashId, o.ad, o.time));
        }
        out.Set(kCashPage, std::move(cash)).Set(kBCashLoopTemplate, std::move(loops));
    }
    if (model == 1) {
        out.Set(kBPhoneTemplate, Phone(r.phone.level, r.phone.ad, r.phone.time));
        ordered_json wheel = ordered_json::array();
        for (const auto& t : r.turntable) wheel.push_back(Turntable(t));
        out.Set(kTurntablePage, std::move(wheel));
    }
    // The bubbles come from their own family, which is given the session and the player, while the
    // offers, phone and wheel come from the rules.
    if (model == 1 || model == 3) out.Set(kBubblePage, bubble::Page(s, c, p));
    if (model == 4) {
        ordered_json countries = ordered_json::array(), pays = ordered_json::array();
        for (const auto& k : r.countries) countries.push_back(Country(k));
        // The countries go out in full but the pay types only for the player's own: with country
        // 7, just the entries whose countryId is 7. When none matches, the list is sent empty.
        for (const auto& t : r.payTypes)
            if (t["countryId"] == p.country) pays.push_back(PayType(t));
        out.Set(kCountryPage, std::move(countries)).Set(kPayTypePage, std::move(pays));
    }
    return out.Json();
}

}  // namespace morvelith::server::account
