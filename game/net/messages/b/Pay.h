// The payment data the player entered for a cash-out order.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/JsonMapping.h"

// Collects payee details for CGBPayment, whose constructor copies them all except `payPlatform`,
// so a field added here reaches that request only if it is copied there too.
struct Pay {
    int payType = 0;
    std::string payPlatform;
    std::string payeeName;
    std::string payeePhone;
    std::string account;
    std::string payeeAccountType;
    std::string payeeBankBranch;
    std::string checkDigit;
    std::string payeeDocumentId;

    ENGINE_JSON_FIELDS(Pay, payType, payPlatform, payeeName, payeePhone, account, payeeAccountType, payeeBankBranch,
                       checkDigit, payeeDocumentId)
};
