/*
 * Makes the play button sound and start the game through GameManager, and writes the high score as
 * localized text. The button, the label, the sound player and GameManager may each be absent; the
 * step that needs one is then skipped.
 */
#include "game/puzzle/StartPanel.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/i18n/GameLanguageLocalizationManager.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/SoundMan.h"

ENGINE_REGISTER_COMPONENT(StartPanel, play, maxScore);

void StartPanel::Awake() {
    if (!play) return;
    play->onClick.AddListener([] {
        if (SoundMan* s = SoundMan::Get()) s->Play("按钮", 1, 0);
        if (GameManager::IsInstantiated()) GameManager::Instance()->Play();
    });
}

void StartPanel::setMaxScore(int score) {
    if (maxScore)
        maxScore->text =
            GameLanguage::GameLanguageLocalizationManager::Instance()->GetString("HighScore", engine::ToString(score));
}

void StartPanel::setEnbal(bool value) {
    // Hides the button's whole object, so it also stops being drawn.
    if (play) play->gameObject()->SetActive(value);
}
