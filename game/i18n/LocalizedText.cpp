/*
 * Fills the UI text on the same object from the reward table each time the component is enabled.
 * It does not subscribe to language changes, so a shown text keeps its wording until UpdateText
 * runs again.
 */
#include "game/i18n/LocalizedText.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/ui/Text.h"
#include "game/i18n/LanguageLocalizationManager.h"
#include "game/i18n/detail/TextTable.h"

ENGINE_REGISTER_COMPONENT_AS("vesk.LocalizedText", vesk::LocalizedText, textID, XXX, capitalized, randomColor,
                             colorRange);

namespace vesk {

void LocalizedText::UpdateText() {
    auto* label = gameObject()->GetComponent<engine::ui::Text>();
    if (!label) return;
    // A missing manager template has been logged by GetInstance; the text stays.
    LanguageLocalizationManager* table = LanguageLocalizationManager::GetInstance();
    if (!table) return;
    std::string text = table->GetString(textID);
    if (randomColor) label->color = colorRange.Evaluate(engine::Random::Range(0.0f, 1.0f));
    if (!XXX.empty()) text = i18n::ReplaceAll(std::move(text), "XXX", XXX);
    // Comes after the replacement, so the inserted value is raised as well: "abc" ends up as
    // "ABC".
    if (capitalized) text = i18n::ToUpperText(text);
    label->text = std::move(text);
}

}  // namespace vesk
