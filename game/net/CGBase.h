// Requests to the game server and their replies, in their first form: a
// request knows its path and the reply type it expects; sending in B mode
// puts it in the outbox the transport will drain, and the reply callback is
// registered under the reply type, as the overseas manager's dispatch will
// find it. No request leaves the device until the transport exists.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vesk {

class GCBase {
public:
    virtual ~GCBase() = default;
};

class CGBase {
public:
    using Callback = std::function<void(GCBase*)>;

    virtual ~CGBase() = default;

    std::string path;
    int64_t userID = 0;

    CGBase& SendBMessage(int timeout);
    CGBase& AddBMessageEvent(Callback callBack);
    // "CG" replaced by "GC" in the request class name.
    virtual std::string GetReceiveType() const = 0;

    struct Sent {
        std::string receiveType;
        std::string path;
        int timeout;
    };
    // The player's gold and cash as the message layer keeps them, per player
    // id: "<id>PlayerGold" (a 64-bit integer as text) and "<id>PlayerMoney".
    static int64_t UserId();
    static std::string PLAYER_GOLD_KEY();
    static std::string PLAYER_MONEY_KEY();
    static int GetPlayerGold();
    static void SetPlayerGold(int64_t value);
    static float GetPlayerMoney();

    // Requests sent in B mode, oldest first.
    static std::vector<Sent> outbox;
    // One callback per reply type; a later registration replaces it.
    static std::map<std::string, Callback> messagesBEventDic;
    // Told of every request the transport gave up on.
    static std::vector<std::function<void(const Sent&)>> errorHandlerAction;

    // Hands `reply` to the callback registered for `receiveType`; false when
    // none is registered. The transport's dispatch (and tests) use it.
    static bool Deliver(const std::string& receiveType, GCBase* reply);
    // Reports a failed request to every error handler.
    static void Fail(const Sent& request);
};

}  // namespace vesk
