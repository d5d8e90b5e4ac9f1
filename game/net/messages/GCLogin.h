// The login reply, kept by the cash managers and changed by later replies,
// and the bookkeeping of the overseas balances: SetCurrentMoney and
// SetCurrentGold store the player's money (to two places) and gold under the
// player's keys, start the fly-in when a value grows and it is asked for,
// and raise moneyChangeEvent / goldChangeEvent when the broadcast is asked
// for. The fly-in belongs to the reward layer, which sets `startFlyIn`.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/frame/events/FEvent.h"
#include "game/net/GCBase.h"
#include "game/net/detail/Present.h"
#include "game/net/messages/b/BTurnTableExtra.h"
#include "game/net/messages/b/LoopDownModel.h"

namespace vesk {

class GCLogin : public GCBase {
    VESK_REPLY("vesk.GCLogin")

public:
    int id = 0;
    bool hasRedPacket = false;
    double sumCash = 0;
    bool hasSumCash = false;  // the reply carried it (not a member)
    int surplusTurntableNum = 0;
    int surplusBubbleCount = 0;
    int cashLimit = 0;
    int currentGold = 0;
    std::string goldList;  // a JSON array of int, as text
    int bMaxTurntableNum = 0;
    int phoneDuration = 0;
    std::string countDownList;       // a JSON array of LoopDownModel, as text
    std::string turntableExtraList;  // a JSON array of BTurnTableExtra, as text
    int64_t time = 0;
    int64_t updateTime = 0;
    int language = 0;

    static inline uiframework::FEvent<> goldChangeEvent;
    static inline uiframework::FEvent<> moneyChangeEvent;
    // Starts the gold (true) or money (false) fly-in.
    static inline std::function<void(bool gold)> startFlyIn;

    void SetCurrentGold(int money, bool needBroadEvent, bool needMoveAnim);
    void SetCurrentMoney(double money, bool needBroadEvent, bool needMoveAnim);

    // The texts read as arrays; a malformed text throws the JSON reader's
    // error (std::runtime_error) to the caller.
    std::vector<int> GoldList() const;
    static std::vector<LoopDownModel> getCountDown(const std::string& data);
    static std::vector<BTurnTableExtra> GetTurnTableExtras(const std::string& data);

    void AfterRead(const nlohmann::json& j) { hasSumCash = detail::Present(j, "sumCash"); }

    ENGINE_JSON_FIELDS(GCLogin, id, hasRedPacket, sumCash, surplusTurntableNum, surplusBubbleCount, cashLimit,
                       currentGold, goldList, bMaxTurntableNum, phoneDuration, countDownList, turntableExtraList, time,
                       updateTime, language)
};

}  // namespace vesk
