// Base of every request to the game server. A request knows its path below
// the server address and its full class name, from which the key of its
// reply is made ("CG" -> "GC"). Sending serialises it (userID first, then
// the class's own members in order) and hands a copy to the transport; the
// calls chain, so a caller registers the reply callback and the error
// action right after sending (no reply is dispatched before the next frame):
//
//   CGGainProp(id).SendBMessage(5000)
//       .AddBMessageEvent([](vesk::GCBase* reply) { ... })
//       .AddErrorAction([] { ... });
//
// Every request ends exactly once: its reply reaches the callback, or its
// error action runs (transport failure, an empty body, a server notice or a
// reply that does not parse). A request with no reply class expects nothing.
//
// The player's id and the per-player gold and money mirrors live in the
// preference store under "PlayerId", "<id>PlayerGold" and "<id>PlayerMoney".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/json/JsonMapping.h"
#include "game/net/GCBase.h"
#include "game/net/SendMode.h"

namespace vesk {

// A parameterless callback held in a cell that every copy of the request
// shares, so an action set after sending reaches the copy in flight.
class ErrorAction {
public:
    ErrorAction() : cell_(std::make_shared<std::function<void()>>()) {}
    ErrorAction& operator=(std::function<void()> action) {
        *cell_ = std::move(action);
        return *this;
    }
    explicit operator bool() const { return static_cast<bool>(*cell_); }
    void operator()() const {
        const std::function<void()> action = *cell_;  // the action may replace itself
        if (action) action();
    }

private:
    std::shared_ptr<std::function<void()>> cell_;
};

class CGBase {
public:
    using Callback = std::function<void(GCBase*)>;

    virtual ~CGBase() = default;

    std::string path;
    static inline const std::string PLAYERID_KEY = "PlayerId";
    ErrorAction errorAction;
    int64_t userID = 0;

    // The stored player id; 0 until the server gave one.
    static int64_t UserId();
    static void UserId(int64_t id);
    // "<id>PlayerGold" / "<id>PlayerMoney", the id being the stored
    // "PlayerId" text, or "0" before any.
    static std::string PLAYER_GOLD_KEY();
    static std::string PLAYER_MONEY_KEY();
    static int GetPlayerGold();
    static void SetPlayerGold(int64_t value);
    // Money is kept as decimal text with two places; a float stored by an
    // earlier version is read and rewritten as text.
    static double GetPlayerMoney();
    static void SetPlayerMoney(double value);
    // Money as it is kept: fixed two decimals ("1234567.80"), and rounded so.
    static std::string MoneyText(double value);
    static double RoundMoney(double value);

    // Regular mode: logs in first when the domestic manager is not
    // connected (unless this is the login itself).
    CGBase& SendMessage(int timeout);
    CGBase& SendBMessage(int timeout);
    // One callback per reply key and mode; a later one replaces it.
    CGBase& AddMessageEvent(Callback callBack);
    CGBase& AddBMessageEvent(Callback callBack);
    CGBase& AddErrorAction(std::function<void()> action);
    // Full class name with every "CG" replaced by "GC".
    virtual std::string GetReceiveType() const;
    void InvokeErrorAction() const;

    // The class name with its namespaces dotted ("vesk.CGLogin").
    virtual std::string_view FullName() const = 0;
    // The JSON body: userID, then the class's members in order.
    virtual std::string Body() const = 0;
    // A copy for the transport (it shares the error action).
    virtual std::shared_ptr<CGBase> Clone() const = 0;

    // "CG" -> "GC" everywhere in `fullName`.
    static std::string ReceiveKey(std::string_view fullName);

    ENGINE_JSON_FIELDS(CGBase, userID)

private:
    void Send(SendMode mode, int timeout);
};

}  // namespace vesk

// What every request class declares: its full name and the body and copy
// made from its own type.
#define VESK_REQUEST(Type, fullName)                                               \
public:                                                                            \
    static constexpr std::string_view kFullName = fullName;                        \
    std::string_view FullName() const override { return kFullName; }               \
    std::string Body() const override { return ::engine::json::Serialize(*this); } \
    std::shared_ptr<::vesk::CGBase> Clone() const override { return std::make_shared<Type>(*this); }
