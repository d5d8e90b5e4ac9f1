// The money panel of the overlay: the country's money icon and the
// player's money in its currency, counted up in 1.5 s when it changes (the
// first change after zero shows at once); both of its buttons open the
// money offers. The last enabled one is where money flies.
#pragma once
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/events/IRelease.h"
#include "game/rewards/overseas/Abroad2Ui.h"

class Abroad2MoneyPlane : public engine::Component {
public:
    static inline std::vector<engine::Ref<Abroad2MoneyPlane>> InstanceList;

    engine::Ref<engine::GameObject> allObj;
    engine::Ref<engine::ui::Text> moneyNum;
    engine::Ref<engine::ui::Button> showBtn;
    engine::Ref<engine::ui::Button> show2Btn;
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
    void Update() override;

    void OnMoneyChange();
    // The currency and icon may arrive after the panel (the login).
    void OnLogin();

private:
    void Show();
    abroad2::CountUp count_;
    std::shared_ptr<vesk::uiframework::IRelease> subscription_, login_;
};
