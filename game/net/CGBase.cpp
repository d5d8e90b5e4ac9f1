#include "game/net/CGBase.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/Text.h"

namespace vesk {

std::vector<CGBase::Sent> CGBase::outbox;
std::map<std::string, CGBase::Callback> CGBase::messagesBEventDic;
std::vector<std::function<void(const CGBase::Sent&)>> CGBase::errorHandlerAction;

namespace {

// A reset forgets every unsent request and every registered handler.
const bool resetHook = engine::Engine::AddResetHook([] {
    CGBase::outbox.clear();
    CGBase::messagesBEventDic.clear();
    CGBase::errorHandlerAction.clear();
});

int64_t ParseLong(const std::string& text) {
    int64_t v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    return r.ec == std::errc() ? v : 0;
}

std::string IdText() {
    using engine::PlayerPrefs;
    return PlayerPrefs::HasKey("PlayerId") ? PlayerPrefs::GetString("PlayerId") : "0";
}

}  // namespace

int64_t CGBase::UserId() { return ParseLong(engine::PlayerPrefs::GetString("PlayerId", "0")); }

std::string CGBase::PLAYER_GOLD_KEY() { return IdText() + "PlayerGold"; }

std::string CGBase::PLAYER_MONEY_KEY() { return IdText() + "PlayerMoney"; }

int CGBase::GetPlayerGold() {
    const int64_t gold = ParseLong(engine::PlayerPrefs::GetString(PLAYER_GOLD_KEY(), "0"));
    return int(std::clamp<int64_t>(gold, INT32_MIN, INT32_MAX));
}

void CGBase::SetPlayerGold(int64_t value) {
    engine::PlayerPrefs::SetString(PLAYER_GOLD_KEY(), engine::ToString(value));
}

float CGBase::GetPlayerMoney() { return engine::PlayerPrefs::GetFloat(PLAYER_MONEY_KEY(), 0); }

bool CGBase::Deliver(const std::string& receiveType, GCBase* reply) {
    auto it = messagesBEventDic.find(receiveType);
    if (it == messagesBEventDic.end() || !it->second) return false;
    Callback callback = it->second;  // the callback may register another
    callback(reply);
    return true;
}

void CGBase::Fail(const Sent& request) {
    for (auto handler : errorHandlerAction)
        if (handler) handler(request);
}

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
