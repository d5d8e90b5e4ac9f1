// What a "/b/cash" request asks for (its `operateType`).
#pragma once

enum class CashType : int {
    Cash = 0,
    PhoneCash = 1,
    LookDetail = 2,
    CashNext = 3,
    PhoneNext = 4,
    PhoneDetail = 5,
};
