#include "server/routes/Domestic.h"

namespace morvelith::server::domestic {
namespace {

constexpr Member kCurrentPassedId = Member::Int("currentPassedID");
constexpr Member kCashNum = Member::Number("cashNum");
constexpr Member kAliPayAccount = Member::Text("aliPayAccount");
constexpr Member kPhoneNumber = Member::Text("phoneNumber");
constexpr Member kRealName = Member::Text("realName");
constexpr Member kCashId = Member::Int("cashId");
constexpr Member kAccount = Member::Text("account");
constexpr Member kCurrentGold = Member::Long("currentGold");
constexpr Member kUseCount = Member::Int("useCount");

}  // namespace

const Schema kLookAd = Schema::Request("vesk.CGLookAd", {&kCurrentPassedId});
const Schema kCash = Schema::Request("vesk.CGCash", {});
const Schema kCashRecord = Schema::Request("vesk.CGCashRecord", {});
const Schema kCashTrigger = Schema::Request("vesk.CGCashTrigger", {&kCashNum, &kAliPayAccount, &kPhoneNumber, &kRealName});
const Schema kGoldCash = Schema::Request("vesk.CGGoldCash", {&kCashId, &kAccount, &kPhoneNumber, &kRealName});
const Schema kGoldList = Schema::Request("vesk.CGGoldList", {&kCurrentGold, &kUseCount});
const Schema kBubble = Schema::Request("vesk.CGBubble", {});

}  // namespace morvelith::server::domestic
