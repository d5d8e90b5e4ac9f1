/*
 * Picks a column of the game or reward table from the device's language tag. The tag is
 * lower-cased and searched for short fragments in a fixed order, with English or US as the
 * default.
 */
#include "game/i18n/detail/LanguageChoice.h"

#include <cctype>
#include <string_view>
#include <utility>

namespace i18n {

namespace {

// The first rule whose fragment occurs anywhere in the tag wins, so region letters count too:
// "en_in" matches "in". Fragments must be lower case, and their order decides when several match.
template <class E, size_t N>
E FirstContained(const std::string& lowerTag, const std::pair<std::string_view, E> (&rules)[N], E otherwise) {
    for (const auto& [fragment, language] : rules)
        if (lowerTag.find(fragment) != std::string::npos) return language;
    return otherwise;
}

}  // namespace

std::string ToLowerAscii(std::string s) {
    // The cast matters: tolower is undefined for negative values other than EOF, which bytes of
    // non-ASCII text can be where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

GameLanguage::NativeSystemLanguage ChooseGameLanguage(const std::string& tag, const std::string& header) {
    using L = GameLanguage::NativeSystemLanguage;
    static constexpr std::pair<std::string_view, L> kRules[] = {
        {"zh", L::EN}, {"pt", L::PT},  {"in", L::ID}, {"th", L::TH},
        {"fil", L::PH}, {"vi", L::VN}, {"ms", L::MY}, {"es", L::ES},
    };
    L choice = FirstContained(ToLowerAscii(tag), kRules, L::EN);
    // A language the header doesn't name has no column to read. For pt_BR and a header without PT,
    // the choice becomes EN.
    if (ToLowerAscii(header).find(ToLowerAscii(GameLanguage::ToString(choice))) == std::string::npos) choice = L::EN;
    return choice;
}

vesk::NativeSystemLanguage ChooseRewardLanguage(const std::string& tag, SystemLanguage system) {
    using L = vesk::NativeSystemLanguage;
    // The system language goes before the tag, so a bare "ja" or "ko" without a region still finds
    // its column.
    if (system == SystemLanguage::Japanese) return L::JP;
    if (system == SystemLanguage::Korean) return L::KR;
    static constexpr std::pair<std::string_view, L> kRules[] = {
        {"cn", L::US},  {"jp", L::JP}, {"pt", L::BR}, {"kr", L::KR}, {"in", L::ID},
        {"th", L::TH}, {"fil", L::PH}, {"vi", L::VN}, {"ms", L::MY}, {"es", L::MX},
    };
    return FirstContained(ToLowerAscii(tag), kRules, L::US);
}

std::string NativeLanguageLogLine(const std::string& tag, const char* choice, SystemLanguage system) {
    return "当前原生语言" + tag + ";识别" + choice + SystemLanguageName(system);
}

}  // namespace i18n
