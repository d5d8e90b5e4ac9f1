#include "game/net/messages/b/CGBCash.h"

#include <memory>

#include "game/net/messages/b/GCBCash.h"

namespace {
std::unique_ptr<CGBCash> last;
}

void CGBCash::sendStatic(CashType type, const std::string& account, int cashId, const std::string& addr,
                         const std::string& name, const std::string& phoneNum,
                         std::function<void()> errorAction) {
    last = std::make_unique<CGBCash>();
    last->operateType = int(type);
    last->account = account;
    last->cashId = cashId;
    last->addr = addr;
    last->name = name;
    last->phoneNum = phoneNum;
    cgBCash = last.get();
    cgBCash->SendBMessage(5000)
        .AddBMessageEvent([](vesk::GCBase* reply) {
            if (GCBCash::receiveCashMsg) GCBCash::receiveCashMsg(reply);
        })
        .AddErrorAction(std::move(errorAction));
}
