// The turn table: six areas on a wheel, the spins made of the table's
// spins on a bar with the boxes along it, and the draw button. A draw asks
// the server for a spin ("/b/turntable"; one request at a time: a double
// tap spends one spin); its reply turns the wheel five full turns onto the
// area won in 3 s, easing in and out, and then offers the prize in the coin
// or money claim window. The rim lights flip every 0.75 s. The window
// cannot be closed while a spin is asked for or turning.
#pragma once
#include <array>
#include <optional>
#include <vector>

#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/frame/uiframework/UICtrlBase.h"
#include "game/frame/uiframework/WindowBase.h"
#include "game/net/messages/b/GCTurnTable.h"
#include "game/rewards/overseas/Abroad2TurnItem.h"
#include "game/rewards/overseas/BoxItem.h"

class Abroad2TurnTableCtrl : public vesk::uiframework::UICtrlBase {
public:
    engine::Ref<engine::Transform> turnList;  // the wheel that turns, its areas as children
    engine::Ref<engine::ui::Button> closeBtn;
    engine::Ref<engine::ui::Button> drawBtn;
    engine::Ref<engine::GameObject> slider;      // the spin-count bar
    engine::Ref<engine::ui::Image> sliderValue;  // its fill
    engine::Ref<engine::ui::Text> sliderText;    // spins made of the table's
    engine::Ref<engine::ui::Text> surplusText;   // spins left
    engine::Ref<engine::Transform> extraList;    // the boxes
    engine::Ref<engine::Transform> lightList;    // the rim lights
    engine::ui::SpritePtr haveLight;
    engine::ui::SpritePtr noLight;
};

class Abroad2TurnTableWindow : public vesk::uiframework::WindowBase {
public:
    // The wheel's angle that puts each area under the pointer (degrees).
    const std::array<float, 6> rotateEulers{0, 60, 120, 180, 240, 300};
    static constexpr float maxLerpRoateTime = 3;
    static constexpr float kLightInterval = 0.75f;

    float rotateTimer = 0;
    bool isStart = false;    // turning
    bool isRequest = false;  // a spin or a box asked for, not answered yet
    float startAngle = 0;
    float finalAngle = 0;
    int lastResult = 0;  // area index
    std::vector<engine::Ref<Abroad2TurnItem>> turnDatas;
    std::vector<engine::Ref<engine::ui::Image>> lightEffect;
    bool lightState = false;
    int drawCount = 0;  // spins made
    std::optional<vesk::GCMessage::B::GCTurnTable> gcTurnTable;

    void OnLoadSuccess() override;
    void RefreshData() override;
    bool OnBackKey() override {
        OnCloseBtn();
        return true;
    }
    void OnCloseBtn();
    void OnDrawBtn();
    void OnBoxPress(BoxItem* box);
    // The spin's reply, as the draw's request hands it over.
    void OnTurnTable(const vesk::GCMessage::B::GCTurnTable& reply);
    // One frame: the lights' timer and the turning wheel.
    void Step(float dt);
    float wheelAngle() const;
    Abroad2TurnTableCtrl* view() const { return dynamic_cast<Abroad2TurnTableCtrl*>(CtrlBase()); }
    const std::vector<engine::Ref<BoxItem>>& boxes() const { return boxes_; }

    // e(t) = t³(t(6t − 15) + 10): a smooth start and stop.
    static float Ease(float t) { return t * t * t * (t * (6 * t - 15) + 10); }

private:
    void ShowLights();
    void SetWheel(float angle);
    void OfferPrize();
    void RefreshBoxes();
    void OnBoxesChanged();
    void Released();

    std::vector<engine::Ref<BoxItem>> boxes_;
    float lightTimer_ = 0;
    int lastSegment_ = 0;
    bool boxAsked_ = false;  // the area boundary last passed, for the wheel's sound
};
