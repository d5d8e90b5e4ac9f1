// The engine's own notion of the device language, in the engine's names
// (English, ChineseSimplified, ...). It is derived from the host's locale
// tag, the way the phone's runtime derives it from the system locale; the
// text tables pick their columns from the raw tag instead (see the table
// managers), so the two can disagree on purpose.
#pragma once
#include <string>

namespace i18n {

enum class SystemLanguage {
    Unknown,
    Arabic,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Czech,
    Danish,
    Dutch,
    English,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hindi,
    Hungarian,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
};

const char* SystemLanguageName(SystemLanguage language);

// "zh_TW" / "zh-Hant-HK" -> ChineseTraditional, "zh_CN" -> ChineseSimplified,
// "zh" -> Chinese, "pt_BR" -> Portuguese, "in_ID" -> Indonesian; languages
// the engine has no name for (Malay, Filipino) and "" -> Unknown.
SystemLanguage SystemLanguageFromTag(const std::string& tag);

// The device's language as the engine reports it: from the desktop host's
// tag once it runs, else from the desktop locale.
SystemLanguage CurrentSystemLanguage();

}  // namespace i18n
