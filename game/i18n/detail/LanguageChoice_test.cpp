/*
 * Pins down how a device language tag becomes a text-table column, with one table of cases per
 * chooser. The game and reward choosers look for substrings anywhere in the lower-cased tag, so
 * the order of their tests decides tags that match twice. SystemLanguageFromTag instead compares
 * the whole leading code, and the last test fixes the log text that joins both results. Each row
 * stands alone and no state passes between the tests.
 */
#include "game/i18n/detail/LanguageChoice.h"

#include <gtest/gtest.h>

namespace {

using i18n::ChooseGameLanguage;
using i18n::ChooseRewardLanguage;
using i18n::SystemLanguage;
using G = GameLanguage::NativeSystemLanguage;
using R = vesk::NativeSystemLanguage;

// The column names differ from the substrings looked for in the tag: "in" leads to ID, "fil" to
// PH, "ms" to MY and "vi" to VN. The rows with a shorter header use their own text to reach the
// fallback.
constexpr const char* kGameHeader = "key,CN,EN,PT,ES,ID,TH,PH,MY,VN";

// The choice takes two steps: the tag proposes a language, then the header must name it. "pt_BR"
// proposes PT, which this header has, but with "key,CN,EN,ES" the same tag ends at EN.
TEST(LanguageChoice, GameTableColumnFromTheTag) {
    struct Case {
        const char* tag;
        const char* header;
        G expected;
    };
    const Case cases[] = {
        {"en_US", kGameHeader, G::EN},
        {"en_IN", kGameHeader, G::ID},  // English in India contains "in"
        {"zh_CN", kGameHeader, G::EN},  // Chinese devices read the English column
        {"zh_TW", kGameHeader, G::EN},
        {"pt_BR", kGameHeader, G::PT},
        {"PT_br", kGameHeader, G::PT},
        {"es_PT", kGameHeader, G::PT},  // "pt" is tested before "es"
        {"in_ID", kGameHeader, G::ID},
        {"id_ID", kGameHeader, G::EN},  // the modern code has no "in"
        {"th_TH", kGameHeader, G::TH},
        {"fil_PH", kGameHeader, G::PH},
        {"tl_PH", kGameHeader, G::EN},
        {"vi_VN", kGameHeader, G::VN},
        {"ms_MY", kGameHeader, G::MY},
        {"es_MX", kGameHeader, G::ES},
        {"", kGameHeader, G::EN},
        {"pt_BR", "key,CN,EN,ES", G::EN},  // a language the header lacks falls back
        {"en_IN", "key,CN,EN,ES", G::EN},
        {"es_MX", "key,CN,EN,ES", G::ES},
        {"pt_BR", "", G::EN},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports each failing row. The tag
    // and header are printed because the same tag occurs with different headers.
    for (const Case& c : cases)
        EXPECT_EQ(ChooseGameLanguage(c.tag, c.header), c.expected) << c.tag << " / " << c.header;
}

// Takes no header, so there is no fallback for an absent column here; the second input is the
// engine's language, which outranks the tag only for Japanese and Korean.
TEST(LanguageChoice, RewardTableColumnFromTheTagAndTheSystemLanguage) {
    struct Case {
        const char* tag;
        SystemLanguage system;
        R expected;
    };
    // The two inputs may disagree. For "id_ID" the system language is Indonesian, yet the result
    // is US, because the tag lacks "in" and Indonesian is not one of the system languages that
    // decide. "ko_KR" with Unknown still gives KR, through the "kr" in the tag.
    const Case cases[] = {
        {"zh_CN", SystemLanguage::ChineseSimplified, R::US},
        {"zh_TW", SystemLanguage::ChineseTraditional, R::US},
        {"en_IN", SystemLanguage::English, R::ID},
        {"pt_BR", SystemLanguage::Portuguese, R::BR},
        {"ja_JP", SystemLanguage::Japanese, R::JP},
        {"en_US", SystemLanguage::Japanese, R::JP},  // the system language decides first
        {"en_US", SystemLanguage::Korean, R::KR},
        {"ko_KR", SystemLanguage::Unknown, R::KR},
        {"in_ID", SystemLanguage::Indonesian, R::ID},
        {"id_ID", SystemLanguage::Indonesian, R::US},
        {"th_TH", SystemLanguage::Thai, R::TH},
        {"fil_PH", SystemLanguage::Unknown, R::PH},
        {"vi_VN", SystemLanguage::Vietnamese, R::VN},
        {"ms_MY", SystemLanguage::Unknown, R::MY},
        {"es_MX", SystemLanguage::Spanish, R::MX},
        {"es_ES", SystemLanguage::Spanish, R::MX},
        {"pt_CN", SystemLanguage::Portuguese, R::US},  // "cn" is tested first
        {"", SystemLanguage::Unknown, R::US},
    };
    for (const Case& c : cases) EXPECT_EQ(ChooseRewardLanguage(c.tag, c.system), c.expected) << c.tag;
}

// Covers both separators, "_" and "-", as well as mixed case. Unlike the choosers above, a region
// cannot change the language here, except that it selects the Chinese variant.
TEST(LanguageChoice, SystemLanguageFromTheTag) {
    struct Case {
        const char* tag;
        SystemLanguage expected;
    };
    const Case cases[] = {
        {"zh_CN", SystemLanguage::ChineseSimplified}, {"zh-Hans-SG", SystemLanguage::ChineseSimplified},
        {"zh_TW", SystemLanguage::ChineseTraditional}, {"zh-Hant-HK", SystemLanguage::ChineseTraditional},
        {"zh", SystemLanguage::Chinese},               {"EN_us", SystemLanguage::English},
        {"pt_BR", SystemLanguage::Portuguese},         {"in_ID", SystemLanguage::Indonesian},
        {"ja_JP", SystemLanguage::Japanese},           {"ko_KR", SystemLanguage::Korean},
        {"ms_MY", SystemLanguage::Unknown},            {"", SystemLanguage::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(i18n::SystemLanguageFromTag(c.tag), c.expected) << c.tag;
}

// The choice and the engine's language name are joined with no separator, hence
// "ENChineseSimplified" in the expected text.
TEST(LanguageChoice, LogLineNamesTagChoiceAndSystemLanguage) {
    EXPECT_EQ(i18n::NativeLanguageLogLine("zh_CN", "EN", SystemLanguage::ChineseSimplified),
              "当前原生语言zh_CN;识别ENChineseSimplified");
}

}  // namespace
