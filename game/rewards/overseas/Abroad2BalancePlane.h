// What the gold and money panels share: the stored balance shown, counted
// from the shown value to a new one in 1.5 s (the first after zero at once),
// both buttons opening the offers.
#pragma once
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/events/FEvent.h"
#include "game/frame/events/IRelease.h"
#include "game/rewards/overseas/Abroad2Ui.h"

class Abroad2BalancePlane : public engine::Component {
public:
    engine::Ref<engine::GameObject> allObj;
    engine::Ref<engine::ui::Text> moneyNum;
    engine::Ref<engine::ui::Button> showBtn;
    engine::Ref<engine::ui::Button> show2Btn;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

protected:
    virtual double Stored() const = 0;
    virtual std::string Text(double value) const = 0;
    virtual void OpenOffers() const = 0;
    virtual vesk::uiframework::FEvent<>& Changed() const = 0;
    // After every change of what is shown (the panels' own fields).
    virtual void Counted() {}

    void OnChange();
    void Show();

    abroad2::CountUp count_;
    std::shared_ptr<vesk::uiframework::IRelease> subscription_;
};
