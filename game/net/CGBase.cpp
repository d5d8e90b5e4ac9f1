#include "game/net/CGBase.h"

#include "engine/Log.h"
#include "engine/Text.h"

namespace vesk {

std::vector<CGBase::Sent> CGBase::outbox;
std::map<std::string, CGBase::Callback> CGBase::messagesBEventDic;

CGBase& CGBase::SendBMessage(int timeout) {
    engine::Log::Info(engine::Concat("SendBMessage ", path));
    outbox.push_back({GetReceiveType(), path, timeout});
    return *this;
}

CGBase& CGBase::AddBMessageEvent(Callback callBack) {
    messagesBEventDic[GetReceiveType()] = std::move(callBack);
    return *this;
}

}  // namespace vesk
