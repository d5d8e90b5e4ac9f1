// A cash-out order step ("/b/cash"): what is asked (`operateType`, a
// CashType), for which offer, with the account and contact texts. sendStatic
// keeps the last one in `cgBCash`, hands the reply to GCBCash::receiveCashMsg
// and runs the caller's `errorAction` when the request fails.
#pragma once
#include <functional>
#include <string>

#include "game/net/CGBase.h"
#include "game/net/messages/b/CashType.h"

class CGBCash : public vesk::CGBase {
    VESK_REQUEST(CGBCash, "CGBCash")

public:
    CGBCash() { path = "/b/cash"; }

    int operateType = 0;
    std::string account;
    int cashId = 0;
    std::string addr;
    std::string name;
    std::string phoneNum;

    static inline CGBCash* cgBCash = nullptr;
    static void sendStatic(CashType type, const std::string& account, int cashId, const std::string& addr,
                           const std::string& name, const std::string& phoneNum,
                           std::function<void()> errorAction = nullptr);

    ENGINE_JSON_FIELDS_DERIVED(CGBCash, vesk::CGBase, operateType, account, cashId, addr, name, phoneNum)
};
