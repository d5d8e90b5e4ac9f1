// A withdrawal paid with gold ("gold/cash", regular); `cashId` is always 1.
#pragma once
#include <string>

#include "game/net/CGBase.h"

namespace vesk {

// Carries the payee texts of a gold withdrawal. The three-text constructor takes no cashId, so the
// member's initial 1 stands unless a caller changes it afterwards; both constructors have to set
// the path.
class CGGoldCash : public CGBase {
    VESK_REQUEST(CGGoldCash, "vesk.CGGoldCash")

public:
    CGGoldCash() { path = "gold/cash"; }
    CGGoldCash(std::string account, std::string phoneNumber, std::string realName)
        : account(std::move(account)), phoneNumber(std::move(phoneNumber)), realName(std::move(realName)) {
        path = "gold/cash";
    }

    int cashId = 1;
    std::string account;
    std::string phoneNumber;
    std::string realName;

    ENGINE_JSON_FIELDS_DERIVED(CGGoldCash, CGBase, cashId, account, phoneNumber, realName)
};

}  // namespace vesk
