// The money panel of the overlay: the country's money icon and the
// player's money in its currency (see Abroad2BalancePlane); its buttons open
// the money offers. The last enabled one is where money flies.
#pragma once
#include <memory>
#include <vector>

#include "engine/ui/Image.h"
#include "game/rewards/overseas/Abroad2BalancePlane.h"

class Abroad2MoneyPlane : public Abroad2BalancePlane {
public:
    static inline std::vector<engine::Ref<Abroad2MoneyPlane>> InstanceList;

    engine::Ref<engine::ui::Image> icon;
    double currMoney = 0;  // a double: a float would not hold every cent of a large balance
    double endMoney = 0;
    double avgAddMoney = 0;
    bool isStartRefreshMoneyAnim = false;
    bool isInit = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The currency and icon may arrive after the panel (the login).
    void OnLogin();

protected:
    double Stored() const override;
    std::string Text(double value) const override;
    void OpenOffers() const override;
    vesk::uiframework::FEvent<>& Changed() const override;
    void Counted() override;

private:
    std::shared_ptr<vesk::uiframework::IRelease> login_;
};
