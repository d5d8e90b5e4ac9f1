/*
 * Shows the localized text of a key as a tip, or nothing without a TipsManager.
 */
#include "game/puzzle/PuzzleTips.h"

#include "game/frame/TipsManager.h"
#include "game/i18n/GameLanguageLocalizationManager.h"

void ShowPuzzleTip(const char* key) {
    if (TipsManager* tips = TipsManager::Instance())
        tips->ShowTips(GameLanguage::GameLanguageLocalizationManager::Instance()->GetString(key));
}
