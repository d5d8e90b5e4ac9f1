// The coarse language of the localized view components (pictures named
// after it, see LocalizationImage) and their look-ups into the game table.
// The language is chosen once, from the engine's system language, when the
// instance is built, and stored under "Localization_Key".
//
//   Localization::Instance()->GetLable("Random", 0);
//   Localization::Instance()->OnChangeLanguage.AddEventHandler({this, &LanguageBound::Refresh});
#pragma once
#include <string>

#include "game/frame/SingleInstance.h"
#include "game/frame/events/FEvent.h"

enum class LanguageEnum { ChineseSimplified = 0, ChineseTraditional = 1, English = 2, Portuguese = 3 };

// "ChineseSimplified", "ChineseTraditional", "English", "Portuguese".
const char* ToString(LanguageEnum language);

class Localization : public SingleInstance<Localization> {
public:
    static constexpr const char* kPrefKey = "Localization_Key";

    Localization();

    // The instance if one was built, without building it.
    static Localization* IfBuilt();

    // Game-table text with "\n" as a line break, then "{0}" filled with `context`.
    std::string GetFormat(const std::string& key, const std::string& context);
    // Game-table text with "\n" as a line break; `sheetIndex` is not used.
    std::string GetLable(const std::string& key, int sheetIndex);

    LanguageEnum CurrentLanguage() const;

    // Subscribers refresh their content; nothing raises it while the
    // language is fixed for the run.
    vesk::uiframework::FEvent<> OnChangeLanguage;

private:
    LanguageEnum chosen_;
};
