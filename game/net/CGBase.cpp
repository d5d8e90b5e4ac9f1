/*
 * Keeps the player's id, gold and money as text preferences and sends request objects to the
 * server. Gold and money keys start with the stored id, so changing the id switches to another set
 * of values. A request registers its callback under a receive key derived from its type name, and
 * Send passes that same key along with the address and body. Send hands over the result of
 * Clone(), so an error action belongs on the request before it is sent.
 */
#include "game/net/CGBase.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/net/MessagePump.h"
#include "game/net/NetworkManager.h"

namespace vesk {

namespace {

using engine::PlayerPrefs;

// The whole text must be a number: "12a", an empty text and a value beyond 64 bits all give
// nullopt, which the callers turn into 0.
std::optional<int64_t> ParseLong(std::string_view text) {
    int64_t v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

// Uses the stored text unparsed. Id "42" gives the key "42PlayerGold", and with no id stored the
// key is "0PlayerGold".
std::string IdText() {
    return PlayerPrefs::HasKey(CGBase::PLAYERID_KEY) ? PlayerPrefs::GetString(CGBase::PLAYERID_KEY) : "0";
}

// A marker no stored money text can be: tells a string value from a float.
const std::string kNotText = std::string("\x01", 1);

}  // namespace

int64_t CGBase::UserId() {
    const std::string text = PlayerPrefs::GetString(PLAYERID_KEY, "0");
    return ParseLong(text).value_or(0);
}

void CGBase::UserId(int64_t id) { PlayerPrefs::SetString(PLAYERID_KEY, engine::ToString(id)); }

std::string CGBase::PLAYER_GOLD_KEY() { return IdText() + "PlayerGold"; }

std::string CGBase::PLAYER_MONEY_KEY() { return IdText() + "PlayerMoney"; }

int CGBase::GetPlayerGold() {
    const int64_t gold = ParseLong(PlayerPrefs::GetString(PLAYER_GOLD_KEY(), "0")).value_or(0);
    // The stored value may be wider than int, so it is limited before the cast: 3000000000 reads
    // as 2147483647, while the preference keeps the full number.
    return int(std::clamp<int64_t>(gold, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void CGBase::SetPlayerGold(int64_t value) { PlayerPrefs::SetString(PLAYER_GOLD_KEY(), engine::ToString(value)); }

double CGBase::GetPlayerMoney() {
    const std::string key = PLAYER_MONEY_KEY();
    if (!PlayerPrefs::HasKey(key)) return 0;
    // The key is known to exist, so getting the marker back means that its value is not a string.
    const std::string text = PlayerPrefs::GetString(key, kNotText);
    if (text == kNotText) {
        // Kept as a float by an earlier version: take it over as text.
        const double old = PlayerPrefs::GetFloat(key, 0);
        SetPlayerMoney(old);
        // Rounded so this first read agrees with later reads of the new text: a float 0.1, which
        // widens to about 0.1000000015, returns as 0.1.
        return RoundMoney(old);
    }
    double value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also accepts "inf" and "nan", so a complete parse alone does not prove a usable
    // amount.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(value)) {
        engine::Log::Warning(engine::Concat("preference ", key, ": not a money amount: ", text));
        return 0;
    }
    return value;
}

void CGBase::SetPlayerMoney(double value) { PlayerPrefs::SetString(PLAYER_MONEY_KEY(), MoneyText(value)); }

std::string CGBase::MoneyText(double value) {
    if (!std::isfinite(value)) value = 0;
    char buf[400];  // the longest fixed form of a double
    // The largest double has 309 digits before the point; with sign, point and two decimals that
    // is 313 characters, so the conversion fits the buffer.
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
    return std::string(buf, r.ptr);
}

double CGBase::RoundMoney(double value) {
    const std::string text = MoneyText(value);
    double out = 0;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out;
}

std::string CGBase::ReceiveKey(std::string_view fullName) {
    std::string key(fullName);
    // Resuming two characters on keeps a written "C" from pairing with a following "G": "CGGold"
    // becomes "GCGold" and not "GGCold".
    for (size_t at = key.find("CG"); at != std::string::npos; at = key.find("CG", at + 2)) key.replace(at, 2, "GC");
    return key;
}

std::string CGBase::GetReceiveType() const { return ReceiveKey(FullName()); }

void CGBase::InvokeErrorAction() const {
    // Calling an empty std::function would throw, and a request need not have an error action.
    if (errorAction) errorAction();
}

CGBase& CGBase::SendMessage(int timeout) {
    const ServerLink& domestic = NetworkManager::Server(SendMode::Regular);
    // While disconnected, a login is sent ahead of this request. The login path itself is
    // excluded, as it would otherwise ask for another login. SendBMessage has no such step.
    if (path != "login/v2" && domestic.isConnectServer && !domestic.isConnectServer() && domestic.SendLoginMsg)
        domestic.SendLoginMsg();
    Send(SendMode::Regular, timeout);
    return *this;
}

CGBase& CGBase::SendBMessage(int timeout) {
    Send(SendMode::B, timeout);
    return *this;
}

void CGBase::Send(SendMode mode, int timeout) {
    // Set before Clone() and Body() are called, so both run with the current id in place.
    userID = UserId();
    const ServerLink& link = NetworkManager::Server(mode);
    if (link.debugOn && link.debugOn()) engine::Log::Info("向服务器发送" + path);
    const std::string url = link.url ? link.url() : std::string();
    // Joined as text: the B paths begin with "/", so their addresses hold "//".
    std::string address = url.empty() ? std::string() : url + "/" + path;
    NetworkManager::SendMessage(Clone(), std::move(address), GetReceiveType(), Body(), timeout, mode);
}

CGBase& CGBase::AddMessageEvent(Callback callBack) {
    MessagePump::Regular().AddMessageEvent(GetReceiveType(), std::move(callBack));
    return *this;
}

CGBase& CGBase::AddBMessageEvent(Callback callBack) {
    MessagePump::B().AddMessageEvent(GetReceiveType(), std::move(callBack));
    return *this;
}

CGBase& CGBase::AddErrorAction(std::function<void()> action) {
    errorAction = std::move(action);
    return *this;
}

}  // namespace vesk
