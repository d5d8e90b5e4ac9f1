// One more prop when the player has none left: for a rewarded video, or
// bought with gold through the server's shop. The window is kept between
// uses; while it is open the end-of-level countdown waits (GameManager.isAD).
#pragma once

#include <memory>

#include "engine/Ref.h"
#include "game/frame/UIWindowBase.h"
#include "game/puzzle/PrefsType.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

class GainPropWindow : public UIWindowBase {
public:
    engine::Ref<engine::ui::Image> prop;  // the prop's icon
    engine::Ref<engine::ui::Text> hint;   // its name
    engine::Ref<engine::ui::Text> coin;   // the price
    // The gold the server holds, which pays: beside the price, so that a
    // refused purchase ("goldLimit") is no surprise.
    engine::Ref<engine::ui::Text> serverGold;
    engine::Ref<engine::ui::Button> ad;
    engine::Ref<engine::ui::Button> shop;
    PrefsType type = PrefsType::coinCount;
    int count = 0;  // the price
    int id = -1;    // shop id

    void InitView(std::shared_ptr<UIEventData> _data) override;
    void InitBtn() override;
    void OnHide() override;
    // Enter asks for the video (the shop may be out of reach).
    engine::ui::Button* DefaultButton() override { return ad ? ad.get() : UIWindowBase::DefaultButton(); }

private:
    void AdButton();
    void ShopButton();

    bool buying_ = false;        // a shop request is waiting for its answer
    bool videoPending_ = false;  // a video was asked for and has not closed
};
