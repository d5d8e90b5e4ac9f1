// The gold panel of the overlay: the server's gold (see Abroad2BalancePlane);
// its buttons open the gold offers. The last enabled one is where gold flies.
#pragma once
#include <cstdint>
#include <vector>

#include "game/rewards/overseas/Abroad2BalancePlane.h"

class Abroad2CoinPlane : public Abroad2BalancePlane {
public:
    static inline std::vector<engine::Ref<Abroad2CoinPlane>> InstanceList;

    int64_t currGold = 0;
    int64_t endGold = 0;
    double avgAddGold = 0;
    bool isStartRefreshGoldAnim = false;
    bool isInit = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    double Stored() const override;
    std::string Text(double value) const override;
    void OpenOffers() const override;
    vesk::uiframework::FEvent<>& Changed() const override;
    void Counted() override;
};
