/*
 * Fills the Text on the same object straight from the game table, without going through
 * Localization, and then adjusts the font size if asked.
 */
#include "game/i18n/LocalizationLable.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "game/i18n/GameLanguageLocalizationManager.h"
#include "game/i18n/detail/SystemLanguage.h"
#include "game/i18n/detail/TextTable.h"

ENGINE_REGISTER_COMPONENT(LocalizationLable, key, isFontModefy, EnFontSize, value, sheetIndex);

void LocalizationLable::Refresh() {
    auto* label = gameObject()->GetComponent<engine::ui::Text>();
    if (!label) return;
    auto* table = GameLanguage::GameLanguageLocalizationManager::Instance();
    // With no manager the label shows the not-found text instead of keeping the template's.
    label->text = i18n::ReplaceAll(table ? table->GetString(key) : i18n::kStringNotFound, "\\n", "\n");
    if (isFontModefy) {
        i18n::SystemLanguage system = i18n::CurrentSystemLanguage();
        // Traditional Chinese is not excepted here, so it gets EnFontSize like the other
        // languages.
        if (system != i18n::SystemLanguage::Chinese && system != i18n::SystemLanguage::ChineseSimplified)
            label->fontSize = EnFontSize;
    }
}
