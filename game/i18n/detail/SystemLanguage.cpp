/*
 * Turns a locale tag into the engine's language value, and that value into its name. The tag is
 * lower-cased and cut at the first "_" or "-"; the part before the cut is looked up as a whole
 * code, and the part after it matters only for Chinese. CurrentSystemLanguage feeds the host's tag
 * through the same path. Nothing is cached, so each call reflects the tag at that moment.
 */
#include "game/i18n/detail/SystemLanguage.h"

#include <cctype>
#include <string_view>
#include <utility>

#include "engine/host/desktop/DesktopHost.h"

namespace i18n {

namespace {

struct Named {
    SystemLanguage language;
    const char* name;
};

// Searched by value, so the order of rows does not matter. A language added to the enum needs a
// row here too, or its name reads "Unknown".
constexpr Named kNames[] = {
    {SystemLanguage::Unknown, "Unknown"},
    {SystemLanguage::Arabic, "Arabic"},
    {SystemLanguage::Chinese, "Chinese"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional"},
    {SystemLanguage::Czech, "Czech"},
    {SystemLanguage::Danish, "Danish"},
    {SystemLanguage::Dutch, "Dutch"},
    {SystemLanguage::English, "English"},
    {SystemLanguage::Finnish, "Finnish"},
    {SystemLanguage::French, "French"},
    {SystemLanguage::German, "German"},
    {SystemLanguage::Greek, "Greek"},
    {SystemLanguage::Hebrew, "Hebrew"},
    {SystemLanguage::Hindi, "Hindi"},
    {SystemLanguage::Hungarian, "Hungarian"},
    {SystemLanguage::Indonesian, "Indonesian"},
    {SystemLanguage::Italian, "Italian"},
    {SystemLanguage::Japanese, "Japanese"},
    {SystemLanguage::Korean, "Korean"},
    {SystemLanguage::Norwegian, "Norwegian"},
    {SystemLanguage::Polish, "Polish"},
    {SystemLanguage::Portuguese, "Portuguese"},
    {SystemLanguage::Romanian, "Romanian"},
    {SystemLanguage::Russian, "Russian"},
    {SystemLanguage::Spanish, "Spanish"},
    {SystemLanguage::Swedish, "Swedish"},
    {SystemLanguage::Thai, "Thai"},
    {SystemLanguage::Turkish, "Turkish"},
    {SystemLanguage::Ukrainian, "Ukrainian"},
    {SystemLanguage::Vietnamese, "Vietnamese"},
};

// ISO 639 codes; "in" and "iw" are the older codes Android still reports.
constexpr std::pair<std::string_view, SystemLanguage> kCodes[] = {
    {"ar", SystemLanguage::Arabic},     {"cs", SystemLanguage::Czech},     {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},      {"en", SystemLanguage::English},   {"fi", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},    {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},     {"iw", SystemLanguage::Hebrew},    {"hi", SystemLanguage::Hindi},
    {"hu", SystemLanguage::Hungarian},  {"id", SystemLanguage::Indonesian}, {"in", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},    {"ja", SystemLanguage::Japanese},  {"ko", SystemLanguage::Korean},
    {"nb", SystemLanguage::Norwegian},  {"no", SystemLanguage::Norwegian}, {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},  {"ru", SystemLanguage::Russian},
    {"es", SystemLanguage::Spanish},    {"sv", SystemLanguage::Swedish},   {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},    {"uk", SystemLanguage::Ukrainian}, {"vi", SystemLanguage::Vietnamese},
};

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// bytes above 0x7F can be where char is signed.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The traditional markers are searched anywhere in the rest, so script and region may come in
// either form: "-hant-hk" and "_tw" both match. "_cn" and "-hans-sg" contain none of them and end
// as simplified.
SystemLanguage ChineseVariant(std::string_view rest) {
    // rest: what follows "zh" ("_tw", "-hant-hk", "_cn", "")
    for (std::string_view t : {"hant", "tw", "hk", "mo"})
        if (rest.find(t) != std::string_view::npos) return SystemLanguage::ChineseTraditional;
    // A bare "zh" says nothing about the script, so it keeps the general value instead of falling
    // into simplified.
    if (rest.empty()) return SystemLanguage::Chinese;
    return SystemLanguage::ChineseSimplified;
}

}  // namespace

const char* SystemLanguageName(SystemLanguage language) {
    for (const auto& n : kNames)
        if (n.language == language) return n.name;
    return "Unknown";
}

// The code must match exactly, not as a prefix: "fil_PH" gives the code "fil", which is not "fi",
// so it becomes Unknown and not Finnish.
SystemLanguage SystemLanguageFromTag(const std::string& tag) {
    // Both views below point into this string, so it has to outlive them.
    std::string t = Lower(tag);
    size_t cut = t.find_first_of("_-");
    std::string_view code = std::string_view(t).substr(0, cut);
    // Without a separator `cut` is npos, and substr(npos) would throw, so the rest is set to an
    // empty view explicitly. When there is one, the separator stays in front: "zh_TW" gives "_tw".
    std::string_view rest = cut == std::string::npos ? std::string_view() : std::string_view(t).substr(cut);
    if (code == "zh") return ChineseVariant(rest);
    for (const auto& [c, language] : kCodes)
        if (code == c) return language;
    return SystemLanguage::Unknown;
}

SystemLanguage CurrentSystemLanguage() {
    using engine::host::desktop::DesktopHost;
    // language() is asked only once the host has started; before that the desktop locale stands
    // in, so the result can change across the start.
    return SystemLanguageFromTag(DesktopHost::IsStarted() ? DesktopHost::language() : DesktopHost::DesktopLanguage());
}

}  // namespace i18n
