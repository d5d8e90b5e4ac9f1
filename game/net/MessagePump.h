// The dispatch of replies, one pump per sending mode, which the cash
// manager of that mode runs once per frame after it has started: the
// regular pump is the domestic manager's `messagesEventDic`, the B pump the
// overseas manager's `messagesBEventDic`. A frame's Pump takes the oldest
// reply of its mode and
// - a body that begins with "TIPS" is a server notice: the text after the
//   marker and one separator shows as a toast (nothing when there is no
//   text) and the request's error action runs;
// - otherwise the body is parsed into the reply class of its key and given
//   to the callback registered for the key (which stays registered); a body
//   that does not parse is logged as a message error and the request's
//   error action runs; a key with no reply class (a request that expects
//   nothing) is logged and dropped;
// - an exception from a callback is logged as a message error.
#pragma once
#include <map>
#include <string>

#include "game/net/CGBase.h"
#include "game/net/Message.h"
#include "game/net/SendMode.h"

namespace vesk {

class MessagePump {
public:
    explicit MessagePump(SendMode mode) : mode_(mode) {}

    static MessagePump& Regular();
    static MessagePump& B();

    // Receive key -> the one callback; a null one is kept but not called.
    std::map<std::string, CGBase::Callback> messagesEventDic;

    // Replaces any callback stored under `receiveType`.
    void AddMessageEvent(const std::string& receiveType, CGBase::Callback callBack);
    // Stores null under an existing key; logs "找不到key" for a missing one.
    void RemoveMessageEvent(const std::string& msgType);

    // Dispatches at most one reply of this mode; true when one was taken.
    // `debugOn` adds the "收到服务器消息" lines.
    bool Pump(bool debugOn);
    void Dispatch(const Message& message, bool debugOn);

    SendMode mode() const { return mode_; }

private:
    SendMode mode_;
};

}  // namespace vesk
