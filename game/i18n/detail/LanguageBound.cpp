/*
 * Keeps Refresh subscribed to language changes between OnEnable and OnDisable. Unsubscribing goes
 * through IfBuilt, so nothing happens when there is no Localization to leave.
 */
#include "game/i18n/detail/LanguageBound.h"

#include "game/i18n/Localization.h"

namespace i18n {

void LanguageBound::OnEnable() {
    Refresh();
    Localization::Instance()->OnChangeLanguage.AddEventHandler({this, &LanguageBound::Refresh});
}

void LanguageBound::OnDisable() {
    if (Localization* l = Localization::IfBuilt()) l->OnChangeLanguage.RemoveEventHandler({this, &LanguageBound::Refresh});
}

void LanguageBound::OnDestroy() { OnDisable(); }

}  // namespace i18n
