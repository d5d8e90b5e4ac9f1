// A withdrawal to a payment account ("cash/trigger/v2", regular).
#pragma once
#include <cstdint>
#include <string>

#include "game/net/CGBase.h"

namespace vesk {

// Carries the amount and payee texts of a withdrawal. Each constructor sets the path itself
// because neither delegates to the other; a further constructor must do the same, and a new member
// needs an entry in the JSON field list.
class CGCashTrigger : public CGBase {
    VESK_REQUEST(CGCashTrigger, "vesk.CGCashTrigger")

public:
    CGCashTrigger() { path = "cash/trigger/v2"; }
    CGCashTrigger(float cashNum, std::string aliPayAccount, std::string phoneNumber, std::string realName)
        : cashNum(cashNum),
          aliPayAccount(std::move(aliPayAccount)),
          phoneNumber(std::move(phoneNumber)),
          realName(std::move(realName)) {
        path = "cash/trigger/v2";
    }

    float cashNum = 0;
    std::string aliPayAccount;
    std::string phoneNumber;
    std::string realName;

    ENGINE_JSON_FIELDS_DERIVED(CGCashTrigger, CGBase, cashNum, aliPayAccount, phoneNumber, realName)
};

}  // namespace vesk
