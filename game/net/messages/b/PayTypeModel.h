// A pay type of a country; `on` "1" = selectable, and each input flag "1" =
// that input is asked for.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/JsonMapping.h"

struct PayTypeModel {
    int id = 0;
    int countryId = 0;
    std::string payType;
    std::string payPlatform;
    std::string bankCode;
    std::string on;
    std::string payeeName;
    std::string payeePhone;
    std::string phoneAreaCode;
    std::string account;
    std::string payeeAccountType;
    std::string payeeBankBranch;
    std::string checkDigit;
    std::string payeeDocumentId;

    ENGINE_JSON_FIELDS(PayTypeModel, id, countryId, payType, payPlatform, bankCode, on, payeeName, payeePhone,
                       phoneAreaCode, account, payeeAccountType, payeeBankBranch, checkDigit, payeeDocumentId)
};
