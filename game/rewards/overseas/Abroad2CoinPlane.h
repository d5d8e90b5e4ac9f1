// The gold panel of the overlay: the server's gold, counted up in 1.5 s
// when it changes (the first change after zero shows at once); both of its
// buttons open the gold offers. The last enabled one is where gold flies.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/events/IRelease.h"
#include "game/rewards/overseas/Abroad2Ui.h"

class Abroad2CoinPlane : public engine::Component {
public:
    static inline std::vector<engine::Ref<Abroad2CoinPlane>> InstanceList;

    engine::Ref<engine::GameObject> allObj;
    engine::Ref<engine::ui::Text> moneyNum;
    engine::Ref<engine::ui::Button> showBtn;
    engine::Ref<engine::ui::Button> show2Btn;
    int64_t currGold = 0;
    int64_t endGold = 0;
    double avgAddGold = 0;
    bool isStartRefreshGoldAnim = false;
    bool isInit = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void OnGoldChange();

private:
    void Show();
    abroad2::CountUp count_;
    std::shared_ptr<vesk::uiframework::IRelease> subscription_;
};
