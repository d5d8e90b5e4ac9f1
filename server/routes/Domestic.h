#pragma once
// The domestic family (regular mode): red envelopes, withdrawals to a
// payment account (of money or of gold), the gold list and bubbles. Its
// state is in tables of its own, declared in Domestic.cpp; its rules are the
// "domestic" section of the server's rules and the login's cashLimit,
// surplusBubbleCount and goldList.
//
// An envelope is due once the rules' interval has passed since the last one
// was paid (the first at once) and today's money cap has room; its amount is
// drawn when it is opened, so one due envelope is paid once. Withdrawals
// keep the account, phone and name for the studio's payout and never write
// them to the log; the same form sent again within a minute (its reply
// lost) is answered as the first and deducted once. A gold list is credited
// once, when the next one is asked for, at most one piece per the rules'
// gold interval since it was issued.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "server/routes/Player.h"
#include "server/routes/Schema.h"

namespace morvelith::server::domestic {

extern const Schema kLookAd, kLookAdReply, kCash, kCashReply, kCashRecord, kCashRecordReply;
extern const Schema kCashTrigger, kCashTriggerReply, kGoldCash, kGoldCashReply;
extern const Schema kGoldList, kGoldListReply, kBubble, kBubbleReply;

// What the login tells of the player's domestic economy.
struct LoginState {
    bool hasRedPacket = false;
    int64_t surplusBubbleCount = 0;  // left today
    std::string goldList;            // the player's current list, as JSON text
};
LoginState ForLogin(StoreSession& s, const PlayerCall& c, const PlayerRecord& p);

nlohmann::ordered_json LookAd(StoreSession& s, PlayerCall& c);
nlohmann::ordered_json Cash(StoreSession& s, PlayerCall& c);
nlohmann::ordered_json CashRecord(StoreSession& s, PlayerCall& c);
nlohmann::ordered_json CashTrigger(StoreSession& s, PlayerCall& c);
nlohmann::ordered_json GoldCash(StoreSession& s, PlayerCall& c);
nlohmann::ordered_json GoldList(StoreSession& s, PlayerCall& c);
nlohmann::ordered_json Bubble(StoreSession& s, PlayerCall& c);

}  // namespace morvelith::server::domestic
