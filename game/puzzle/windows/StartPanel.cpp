/*
 * Wires the title buttons and decides when the loading bar may go. Two independent events are
 * needed for that: the bar's fill has ended (filled_) and a caller has allowed play (enabled_).
 * OnLoaded and setEnbal each record one of them and leave the decision to ShowLoading, so they may
 * come in either order.
 */
#include "game/puzzle/windows/StartPanel.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/UIManager.h"
#include "game/i18n/GameLanguageLocalizationManager.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/windows/PercentSlider.h"
#include "game/puzzle/sound/SoundMan.h"

ENGINE_REGISTER_COMPONENT(StartPanel, setting, play, record, title, maxScore, percentSlider);

void StartPanel::Start() {
    WireButtons();
    // Reapplies the remembered value to the buttons, which keeps a setEnbal call made before Start
    // in force.
    setEnbal(enabled_);
    // With no bar there is nothing to wait for, so the fill counts as ended at once.
    if (!percentSlider) {
        OnLoaded();
        return;
    }
    percentSlider->init();
    engine::Ref<StartPanel> self = this;
    percentSlider->setLength(1, 1, true,
                             [self] {
                                 // The reference is tested because the fill may end after the
                                 // panel is gone; the callback then does nothing.
                                 if (self) self->OnLoaded();
                             },
                             kLoadSeconds);
}

// Each call adds listeners, so this runs once, from Start; a second call would make one click act
// twice.
void StartPanel::WireButtons() {
    if (setting)
        setting->onClick.AddListener([] {
            SoundMan::PlayEffect("按钮");
            UIManager::Instance()->ShowWindow(WindowType::SettingWindow, nullptr);
        });
    if (play)
        play->onClick.AddListener([] {
            SoundMan::PlayEffect("按钮");
            GameManager::Instance()->Play();
        });
    if (record)
        record->onClick.AddListener([] {
            SoundMan::PlayEffect("按钮");
            UIManager::Instance()->ShowWindow(WindowType::RecordsWindow, nullptr);
        });
}

void StartPanel::OnLoaded() {
    filled_ = true;
    ShowLoading();
}

// The bar stays, full, with its "Loading…" while the buttons wait for the
// configuration: the title never stands there with nothing to press and
// nothing said.
void StartPanel::ShowLoading() {
    // Once filled, the bar is the opposite of the buttons: setEnbal(false) brings it back.
    if (percentSlider) percentSlider->gameObject()->SetActive(!(filled_ && enabled_));
}

void StartPanel::setMaxScore(int score) {
    if (maxScore)
        maxScore->text =
            GameLanguage::GameLanguageLocalizationManager::Instance()->GetString("HighScore", engine::ToString(score));
}

void StartPanel::setEnbal(bool value) {
    enabled_ = value;
    for (engine::ui::Button* b : {setting.get(), play.get(), record.get()})
        if (b) b->gameObject()->SetActive(value);
    // Play allowed at 0.2 s shows the buttons but leaves the bar alone until OnLoaded runs at
    // about 0.8 s.
    if (filled_) ShowLoading();
}
