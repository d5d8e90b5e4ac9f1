// A cash-out paid through a pay type ("/b/abroad/payment"), its payee
// members copied from the Pay record the order window filled. sendStatic
// keeps the last one in `cgPay`, hands the reply to
// GCBPayment::receivePaymentMsg and runs the caller's `errorAction` when the
// request fails.
#pragma once
#include <functional>
#include <string>

#include "game/net/CGBase.h"
#include "game/net/messages/b/Pay.h"

class CGBPayment : public vesk::CGBase {
    VESK_REQUEST(CGBPayment, "CGBPayment")

public:
    CGBPayment() { path = "/b/abroad/payment"; }
    CGBPayment(int cashId, const Pay& pay);

    std::string account;
    int cashId = 0;
    std::string payeeName;
    int payType = 0;
    std::string payeePhone;
    std::string payeeAccountType;
    std::string payeeBankBranch;
    std::string checkDigit;
    std::string payeeDocumentId;

    static inline CGBPayment* cgPay = nullptr;
    static void sendStatic(int cashId, const Pay& pay, std::function<void()> errorAction = nullptr);

    ENGINE_JSON_FIELDS_DERIVED(CGBPayment, vesk::CGBase, account, cashId, payeeName, payType, payeePhone,
                               payeeAccountType, payeeBankBranch, checkDigit, payeeDocumentId)
};
