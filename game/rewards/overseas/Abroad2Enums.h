// The numbers the overseas economy travels with (all plain integers on the
// wire): catalogue pages, order kinds, countdown kinds, the country index
// of the per-country sprites, pay types and the payment's result.
#pragma once

enum class modelType : int { TurnTableModel = 1, CashModel = 2, BubbleModel = 3, CountryModel = 4 };

enum class LoopDownType : int { Cash = 0, Phone = 1, Fail = 2, PhoneFail = 3, CashTrue = 4 };

enum class CountType : int { CashTime = 0, GoldTime = 1, phoneTime = 2 };

enum class CountryWithCurrencyEnums : int {
    US = 0, ID = 1, PH = 2, TH = 3, BR = 4, MY = 5, IN = 6, VN = 7,
    CO = 8, CL = 9, MX = 10, PE = 11, AR = 12, PK = 13, MA = 14, EG = 15,
};

enum class PayTypeEnums : int { DANA = 1, OVO = 2, UPI = 3, PAYTM = 4, BANKTRANSFER = 5 };

enum class resultType : int { Success = 1, AccountError = 2, NotEnough = 3, Other = 4 };

// An order type the client knows (anything else is skipped).
constexpr bool IsKnownLoopDownType(int type) { return type >= 0 && type <= 4; }
