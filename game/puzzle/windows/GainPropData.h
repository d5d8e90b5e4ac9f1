// What the gain-prop window offers: the prop (its counter) and the price in
// gold. The HUD names the prop by its counter; callers that count the props
// 1 to 4 (shop order) can pass that number instead.
//
// Also the table of the four props that the HUD banner and the window share.
#pragma once

#include "game/frame/UIEventData.h"
#include "game/puzzle/PrefsType.h"

class GainPropData : public UIEventData {
public:
    // What one prop costs in gold: the price the window shows and checks.
    // No message carries shop prices, so the server's shipped rules
    // (server/server-config.json) charge this for every shop id.
    static constexpr int kPrice = 2000;

    GainPropData(PrefsType type, int coin) : type(type), coin(coin) {}
    // 1..4 are randomCount..coinAddCount; any other number leaves `type` unset.
    GainPropData(int prop, int coin) : coin(coin) {
        if (prop >= 1 && prop <= 4) type = PrefsType(prop + 3);
    }

    PrefsType type = PrefsType::coinCount;
    int coin = 0;
};

struct PropInfo {
    const char* labelKey;  // game-table key of the prop's name
    int shopId;            // what the server's shop sells it as
    const char* icon;      // "Sprites1/prop_" + counter name without "Count"
};

// Null for a counter that is not a prop.
inline const PropInfo* FindPropInfo(PrefsType type) {
    static const PropInfo props[] = {{"Random", 1, "Sprites1/prop_random"},
                                     {"SelectColor", 2, "Sprites1/prop_selectColor"},
                                     {"PopOne", 3, "Sprites1/prop_popOne"},
                                     {"AddScore", 4, "Sprites1/prop_coinAdd"}};
    const int i = int(type) - int(PrefsType::randomCount);
    return i >= 0 && i < 4 ? &props[i] : nullptr;
}
