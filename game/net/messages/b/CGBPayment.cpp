#include "game/net/messages/b/CGBPayment.h"

#include <memory>

#include "game/net/messages/b/GCBPayment.h"

namespace {
std::unique_ptr<CGBPayment> last;
}

CGBPayment::CGBPayment(int cashId, const Pay& pay)
    : account(pay.account),
      cashId(cashId),
      payeeName(pay.payeeName),
      payType(pay.payType),
      payeePhone(pay.payeePhone),
      payeeAccountType(pay.payeeAccountType),
      payeeBankBranch(pay.payeeBankBranch),
      checkDigit(pay.checkDigit),
      payeeDocumentId(pay.payeeDocumentId) {
    path = "/b/abroad/payment";
}

void CGBPayment::sendStatic(int cashId, const Pay& pay, std::function<void()> errorAction) {
    last = std::make_unique<CGBPayment>(cashId, pay);
    cgPay = last.get();
    cgPay->SendBMessage(5000)
        .AddBMessageEvent([](vesk::GCBase* reply) {
            if (GCBPayment::receivePaymentMsg) GCBPayment::receivePaymentMsg(reply);
        })
        .AddErrorAction(std::move(errorAction));
}
