/*
 * Keeps three on/off switches in step with the game's settings. InitBtn finds the switch images
 * and wires the clicks, and InitView copies the current settings from GameManager into the
 * window's flags and sprites. A click goes through Toggle, which flips the window's own flag,
 * passes it to GameManager and redraws the sprite.
 */
#include "game/puzzle/windows/SettingWindow.h"

#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/sound/SoundMan.h"

ENGINE_REGISTER_COMPONENT_DERIVED(SettingWindow, UIWindowBase, bgMusic, shake, keypadTone, toMain, i_bgMusic,
                                  i_shake, i_keypadTone);

namespace {

// Looks at direct children only, in order, skipping those without an Image. Null when there is no
// button or no such child.
engine::ui::Image* FirstChildImage(engine::ui::Button* button) {
    if (!button) return nullptr;
    for (engine::Transform* child : button->transform()->children())
        if (auto* img = child->gameObject()->GetComponent<engine::ui::Image>()) return img;
    return nullptr;
}

}  // namespace

void SettingWindow::InitBtn() {
    // Listeners add up, so a second run of this method would make one click toggle twice and
    // change nothing.
    UIWindowBase::InitBtn();
    if (!i_bgMusic) i_bgMusic = FirstChildImage(bgMusic.get());
    if (!i_shake) i_shake = FirstChildImage(shake.get());
    if (!i_keypadTone) i_keypadTone = FirstChildImage(keypadTone.get());
    if (bgMusic) bgMusic->onClick.AddListener([this] { Toggle(PrefsType::bgMusic); });
    if (shake) shake->onClick.AddListener([this] { Toggle(PrefsType::shake); });
    if (keypadTone) keypadTone->onClick.AddListener([this] { Toggle(PrefsType::keypadTone); });
    if (toMain)
        toMain->onClick.AddListener([this] {
            CloseWindow();
            GameManager::Instance()->GameBreak();
            SoundMan::PlayEffect("按钮");
        });
}

void SettingWindow::InitView(std::shared_ptr<UIEventData>) {
    GameManager* g = GameManager::Instance();
    setSprite(PrefsType::bgMusic, g->bgMusic);
    setSprite(PrefsType::shake, g->shake);
    setSprite(PrefsType::keypadTone, g->keypadTone);
    // "Back to Title" only where there is a level to leave.
    if (toMain) toMain->gameObject()->SetActive(g->isPlaying);
}

// The flag is set even when the image is missing, so the switch still works without its picture.
// Other types change nothing.
void SettingWindow::setSprite(PrefsType type, bool isOn) {
    engine::ui::Image* image = nullptr;
    const char* stem = nullptr;
    switch (type) {
        case PrefsType::bgMusic:
            bgMusicOn = isOn;
            image = i_bgMusic.get();
            stem = "Sprites1/BgMusic_";
            break;
        case PrefsType::shake:
            shakeOn = isOn;
            image = i_shake.get();
            stem = "Sprites1/Shake_";
            break;
        case PrefsType::keypadTone:
            keypadToneOn = isOn;
            image = i_keypadTone.get();
            stem = "Sprites1/KeypadTone_";
            break;
        default:
            return;
    }
    if (image) image->sprite = engine::ui::Sprite::Load(std::string(stem) + (isOn ? "True" : "False"));
}

void SettingWindow::Toggle(PrefsType type) {
    // A reference, so the flip lands in the member itself: with shake on, shakeOn turns false,
    // GameManager gets false and the sprite becomes Shake_False. Any type other than the first two
    // counts as keypadTone.
    bool& flag = type == PrefsType::bgMusic ? bgMusicOn : type == PrefsType::shake ? shakeOn : keypadToneOn;
    flag = !flag;
    GameManager::Instance()->setBool(type, flag);
    SoundMan::PlayEffect("setting_click");
    setSprite(type, flag);
}
