// The settings window: music, vibration and sound-effect switches (each
// shown by a True/False sprite and persisted by the game controller) and
// the way back from a level to the title screen.
#pragma once

#include "engine/Ref.h"
#include "game/frame/UIWindowBase.h"
#include "game/puzzle/PrefsType.h"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

class SettingWindow : public UIWindowBase {
public:
    engine::Ref<engine::ui::Button> bgMusic;
    engine::Ref<engine::ui::Button> shake;
    engine::Ref<engine::ui::Button> keypadTone;
    engine::Ref<engine::ui::Button> toMain;
    // The first child image of each switch button when the template leaves them unset.
    engine::Ref<engine::ui::Image> i_bgMusic;
    engine::Ref<engine::ui::Image> i_shake;
    engine::Ref<engine::ui::Image> i_keypadTone;
    bool bgMusicOn = false;
    bool shakeOn = false;
    bool keypadToneOn = false;

    void InitView(std::shared_ptr<UIEventData> _data) override;
    void InitBtn() override;
    // Keeps `isOn` as the switch's flag and shows the matching sprite.
    void setSprite(PrefsType type, bool isOn);

private:
    void Toggle(PrefsType type);
};
