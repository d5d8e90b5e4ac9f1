// A gold panel of the domestic overlay: the stored gold, rewritten on every
// gold change; both its buttons open the gold details (GoldInfoWindow).
// Gold flies to the last one made (its showBtn). Hidden until the player
// is logged in, and then only with abroad_isGoldPlaneEnable.
#pragma once
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/events/IRelease.h"

class GoldPlane : public engine::Component {
public:
    static inline std::vector<engine::Ref<GoldPlane>> InstanceList;  // live panels, in creation order

    engine::Ref<engine::GameObject> allObj;
    engine::Ref<engine::ui::Text> moneyNum;
    engine::Ref<engine::ui::Button> showBtn, show2Btn;
    bool isInit = false;

    // The last live panel, or null.
    static GoldPlane* Last();

    void Init();
    void RefreshMoney();
    engine::Transform* GetRedMoveEndTransform();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void OpenDetails();
    std::shared_ptr<vesk::uiframework::IRelease> subscription_;
};
