/*
 * Registers the component type under its qualified name; its behaviour comes from its base
 * classes.
 */
#include "game/i18n/GameLanguageLocalizationManager.h"

#include "engine/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT_AS("GameLanguage.GameLanguageLocalizationManager",
                             GameLanguage::GameLanguageLocalizationManager);
