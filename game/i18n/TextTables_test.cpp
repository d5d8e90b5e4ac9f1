// The shipped tables: complete rows, the keys the game asks for, and the
// same placeholders and line breaks in every language of a row.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "engine/Resources.h"
#include "game/i18n/LanguageLocalizationManager.h"
#include "game/i18n/detail/GameLanguageTable.h"
#include "game/i18n/detail/TableParser.h"
#include "tests/support/TextTableTest.h"

namespace {

// Keys the puzzle screens ask the game table for.
const char* const kGameKeys[] = {"Level",        "TargetScore", "RewardPoint", "RemainingStars",
                                 "HighScore",    "GiftPassHint", "goldLimit",  "shipinshibai",
                                 "Random",       "SelectColor", "PopOne",      "AddScore"};

// Keys the reward and cash-out screens ask the reward table for.
const char* const kRewardKeys[] = {
    "多少钱",       "WINNERS",       "cashLimit",    "jine",         "cashnum",        "yue",
    "gongxi",       "receivedreward", "watchvideo",  "shuruxingming", "shuruzhanghao", "dingdanhao",
    "riqi",         "satisfyWithdraw", "goldLimit",  "cashNumPush",  "everydayPush",   "shipinshibai",
    "abroad1",      "abroad2",       "abroad3",      "abroad4",      "abroad5",        "abroad6",
    "abroad7",      "abroad8",       "abroad9",      "abroad10",     "abroad11",       "abroad12",
    "abroad13",     "abroad14",      "abroad15",     "abroad16",     "abroad17",       "abroad18",
    "abroad19",     "abroad20",      "abroad21",     "abroad22",     "abroad23",       "abroad24",
    "abroad25",     "abroad26",      "abroad27",     "abroad28",     "abroad29",       "abroad30",
    "abroad31",     "abroad55",      "abroad56",     "abroad57",     "abroad58",       "abroad59",
    "abroad61",     "abroad62"};

using Rows = std::map<std::string, std::vector<std::string>>;

// Loads a table and returns its rows by key, checking on the way that the header matches, that
// each row has as many fields as the header, and that no key repeats or field is empty. The checks
// are EXPECTs, so one run reports the faults of many rows. A table that can't be loaded gives an
// empty map, and the key checks that follow then fail as well.
Rows ReadRows(const std::string& name, const std::vector<std::string>& header) {
    std::optional<std::string> text = engine::Resources::LoadText(name);
    EXPECT_TRUE(text) << name;
    Rows rows;
    if (!text) return rows;
    std::vector<std::string_view> lines = i18n::SplitLines(*text);
    EXPECT_EQ(i18n::SplitFields(lines.at(0)), header) << name;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> fields = i18n::SplitFields(lines[i]);
        EXPECT_EQ(fields.size(), header.size()) << name << " line " << i + 1 << ": " << lines[i];
        EXPECT_FALSE(rows.count(fields.at(0))) << name << ": key " << fields[0] << " twice";
        // The clamp keeps the message within the header when a row has too many fields: in a row
        // of 12 fields under 10 names, field 11 is reported under the last name.
        for (size_t f = 0; f < fields.size(); ++f)
            EXPECT_FALSE(fields[f].empty()) << name << ": " << fields[0] << " has no " << header[std::min(f, header.size() - 1)];
        // A repeated key has already been reported above; its later row replaces the earlier one.
        rows[fields[0]] = fields;
    }
    return rows;
}

// Collects the placeholders and line-break marks of a text: a single digit in braces, XXX, YYY,
// and backslash followed by n as two characters. A multiset ignores their order, which may differ
// between languages, but keeps their number: "XXX of XXX" gives two entries and does not match a
// text with one.
std::multiset<std::string> Markers(const std::string& text) {
    static const std::regex marker(R"(\{\d\}|XXX|YYY|\\n)");
    std::multiset<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), marker); it != std::sregex_iterator(); ++it)
        out.insert(it->str());
    return out;
}

// Field 0 is the key and field 1 the reference, CN in the game table and US in the reward table;
// columns from 2 on are compared with it.
void ExpectSameMarkers(const Rows& rows, const std::vector<std::string>& header, const std::string& name) {
    for (const auto& [key, fields] : rows)
        for (size_t f = 2; f < fields.size(); ++f)
            EXPECT_EQ(Markers(fields[f]), Markers(fields[1])) << name << ": " << key << " in " << header[f];
}

// Beyond complete rows, the game table may hold no "*" in a key or text, because the one-argument
// GetString turns each star into "email".
TEST(TextTables, GameTableIsCompleteAndConsistent) {
    std::vector<std::string> header = {"key", "CN", "EN", "PT", "ES", "ID", "TH", "PH", "MY", "VN"};
    Rows rows = ReadRows("MorvelithLanguage", header);
    for (const char* key : kGameKeys) EXPECT_TRUE(rows.count(key)) << key;
    ExpectSameMarkers(rows, header, "MorvelithLanguage");
    for (const auto& [key, fields] : rows)
        for (const std::string& f : fields) EXPECT_EQ(f.find('*'), std::string::npos) << key << ": * reads as email";
}

TEST(TextTables, RewardTableIsCompleteAndConsistent) {
    std::vector<std::string> header = {"key", "US", "CN", "JP", "BR", "KR", "ID", "TH", "PH", "VN", "MY", "MX"};
    Rows rows = ReadRows("Localization", header);
    for (const char* key : kRewardKeys) EXPECT_TRUE(rows.count(key)) << key;
    ExpectSameMarkers(rows, header, "Localization");
    for (const auto& [key, fields] : rows)
        for (const std::string& f : fields) EXPECT_EQ(f.find('*'), std::string::npos) << key << ": * reads as email";
}

// Does not switch to resources of its own, unlike the fixtures that write small tables, so the
// managers read the shipped ones.
class ShippedTablesTest : public i18ntest::TextTableTest {};

TEST_F(ShippedTablesTest, ManagersServeThemWithoutErrors) {
    Device("en_US");
    // The table class works without its singleton, so the test builds one on the stack.
    GameLanguage::detail::GameLanguageTable game;
    EXPECT_EQ(game.GetString("Level", "3"), "Level 3");
    EXPECT_EQ(game.GetString("RemainingStars", "12"), "12 tiles left");
    vesk::LanguageLocalizationManager* reward = vesk::LanguageLocalizationManager::GetInstance();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->GetString("abroad2"), "Conditions not met yet");
    std::string help = reward->GetString("abroad13");
    // The gap is a no-break space; a plain space typed in the table would make this search fail.
    EXPECT_NE(help.find("App\u00a0Inc."), std::string::npos);
    // Real line breaks are expected here, so the look-up must already have converted the
    // backslash-n marks.
    EXPECT_NE(help.find(".\n\n2."), std::string::npos);
    // The stored text has to end in a space, since the amount is simply appended to it.
    EXPECT_EQ(reward->GetString("abroad4") + "$3.50", "Left to cash out: $3.50");
    // Placed after the look-ups, so errors logged while the tables load are caught too.
    for (const auto& l : Logs()) EXPECT_NE(l.type, engine::LogType::Error) << l.text;

    Device("zh_TW");
    // The reset makes the next GetInstance start afresh under the new tag; the old pointer is not
    // used after it.
    engine::Engine::Reset();
    reward = vesk::LanguageLocalizationManager::GetInstance();
    ASSERT_NE(reward, nullptr);
    // By the rules of ChooseRewardLanguage, "zh_tw" contains none of the fragments and ends at the
    // US default, whereas "zh_cn" reaches US through "cn".
    EXPECT_EQ(reward->GetString("abroad2"), "Conditions not met yet") << "Chinese devices get the US column";
}

}  // namespace
