/*
 * Updates a login reply together with the stored player balances, and turns its text-carried lists
 * into vectors. Both setters follow one order: read the old stored value, store the new one, then
 * animate and broadcast; the three list readers share ParseArray and throw on bad text.
 */
#include "game/net/messages/GCLogin.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/json/JsonMapping.h"
#include "game/net/CGBase.h"

namespace vesk {

namespace {

// Strict as replies are: a malformed text or a bad element is an error.
template <class T>
std::vector<T> ParseArray(const std::string& data, std::string_view what) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(data);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string(what) + ": " + e.what());
    }
    // Empty text already fails in the parse above and "null" fails here, while "[]" passes and
    // gives an empty vector.
    if (!j.is_array()) throw std::runtime_error(std::string(what) + ": expected a JSON array");
    std::vector<T> out;
    engine::json::JsonReader reader(what);
    engine::json::Read(j, out, reader);
    if (reader.ProblemCount() > 0) throw std::runtime_error(reader.FirstProblem());
    return out;
}

void StartFlyIn(bool gold) {
    if (GCLogin::startFlyIn) GCLogin::startFlyIn(gold);
}

}  // namespace

void GCLogin::SetCurrentGold(int money, bool needBroadEvent, bool needMoveAnim) {
    // Read before the store below, or money > old could never hold.
    const int old = CGBase::GetPlayerGold();
    currentGold = money;
    CGBase::SetPlayerGold(money);
    if (needMoveAnim && money > old) StartFlyIn(true);
    if (needBroadEvent) goldChangeEvent.BroadCastEvent();
}

void GCLogin::SetCurrentMoney(double money, bool needBroadEvent, bool needMoveAnim) {
    // Both sides are rounded so a hidden fraction starts no fly-in: 1.231 over a stored 1.23
    // compares 1.23 with 1.23.
    const double value = CGBase::RoundMoney(money);
    const double old = CGBase::RoundMoney(CGBase::GetPlayerMoney());
    sumCash = value;
    CGBase::SetPlayerMoney(value);
    if (needMoveAnim && value > old) StartFlyIn(false);
    if (needBroadEvent) moneyChangeEvent.BroadCastEvent();
}

std::vector<int> GCLogin::GoldList() const { return ParseArray<int>(goldList, "GCLogin.goldList"); }

std::vector<LoopDownModel> GCLogin::getCountDown(const std::string& data) {
    return ParseArray<LoopDownModel>(data, "GCLogin.countDownList");
}

std::vector<BTurnTableExtra> GCLogin::GetTurnTableExtras(const std::string& data) {
    return ParseArray<BTurnTableExtra>(data, "GCLogin.turntableExtraList");
}

}  // namespace vesk
