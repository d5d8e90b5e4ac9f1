/*
 * Checks the game table's language choice, look-up rules and handling of bad or missing tables,
 * using small tables written by each test. A GameLanguageTable loads at its first look-up and
 * keeps the result, so the device tag and the table must be set before that, and a changed table
 * needs a new object.
 */
#include "game/i18n/detail/GameLanguageTable.h"

#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/TextTableTest.h"

namespace {

using GameLanguage::detail::GameLanguageTable;

constexpr const char* kHeader = "key,CN,EN,PT,ES,ID,TH,PH,MY,VN\n";

class GameLanguageTableTest : public i18ntest::TextTableTest {
protected:
    void SetUp() override {
        TextTableTest::SetUp();
        UseOwnResources();
    }
    void Table(const std::string& rows, const std::string& header = kHeader) {
        WriteResource("MorvelithLanguage.csv", header + rows);
    }
};

TEST_F(GameLanguageTableTest, DeviceLanguagePicksTheColumn) {
    struct Case {
        const char* tag;
        std::string header;
        const char* text;
        int language;
    };
    // "en_IN" gets Indonesian because the rules look for "in" anywhere in the tag, and "zh_CN" is
    // sent to English by its own rule. For vi_VN the language is 8, read from field 9.
    const Case cases[] = {
        {"pt_BR", kHeader, "pt", 2},
        {"en_IN", kHeader, "id", 4},
        {"zh_CN", kHeader, "en", 1},
        {"pt_BR", "key,CN,EN,ES,ID,TH,PH,MY,VN\n", "en", 1},  // the header lacks PT: EN, field 2
        {"vi_VN", kHeader, "vn", 8},
    };
    for (const Case& c : cases) {
        Device(c.tag);
        Table("hello,cn,en,pt,es,id,th,ph,my,vn\n", c.header);
        GameLanguageTable table;
        EXPECT_EQ(table.GetString("hello"), c.text) << c.tag;
        EXPECT_EQ(table.GetCurrentLanguage(), c.language) << c.tag;
        EXPECT_EQ(engine::PlayerPrefs::GetInt("currentLanguage", -1), c.language) << c.tag;
        // The stored header line comes without its line break, hence one character less.
        EXPECT_EQ(GameLanguageTable::langs, std::string(c.header.substr(0, c.header.size() - 1)));
    }
}

TEST_F(GameLanguageTableTest, LookUpRules) {
    Device("en_US");
    // The second cell after the key is EN, the column en_US reads; the "x" cells only fill the row
    // up to ten fields.
    Table("star,x,a*b,x,x,x,x,x,x,x\n"
          "lines,x,one\\ntwo XXX,x,x,x,x,x,x,x\n"
          "holes,x,XXX and XXX / YYY,x,x,x,x,x,x,x\n"
          "quoted,x,\"Hi, \"\"you\"\"\",x,x,x,x,x,x,x\n"
          "blank,x,,x,x,x,x,x,x,x\n");
    GameLanguageTable table;
    EXPECT_EQ(table.GetString("star"), "aemailb");
    EXPECT_EQ(table.GetString("star", "1"), "a*b") << "the placeholder forms leave stars alone";
    EXPECT_EQ(table.GetString("missing"), "String not found!");
    EXPECT_EQ(table.GetString("missing", "1"), "String not found!");
    EXPECT_EQ(table.GetString("missing", "1", "2"), "String not found!");

    EXPECT_EQ(table.GetString("holes", "1"), "1 and 1 / YYY");
    EXPECT_EQ(table.GetString("holes", "1", "2"), "1 and 1 / 2");
    // The value put in for XXX is itself searched for YYY: "YYY and YYY / YYY" becomes "2 and 2 /
    // 2".
    EXPECT_EQ(table.GetString("holes", "YYY", "2"), "2 and 2 / 2") << "XXX goes first, then YYY";

    // The order of these three look-ups matters: the middle one rewrites the stored text, which is
    // why the same call gives different results before and after it.
    EXPECT_EQ(table.GetString("lines", "3"), "one\\ntwo 3") << "not converted before a plain look-up";
    EXPECT_EQ(table.GetString("lines"), "one\ntwo XXX");
    EXPECT_EQ(table.GetString("lines", "3"), "one\ntwo 3") << "the plain look-up stored the conversion";

    // The outer quotes go and the comma inside them does not split the field, but doubled quotes
    // stay doubled.
    EXPECT_EQ(table.GetString("quoted"), "Hi, \"\"you\"\"");
    EXPECT_EQ(table.GetString("blank"), "");
    // The header is loaded like other rows, so its first field "key" leads to the column's name.
    EXPECT_EQ(table.GetString("key"), "EN") << "the header row is a row too";
}

// Both a short row and a repeated key end the loading: rows before them stay available, rows after
// them are never reached, and for a repeated key the first text wins.
TEST_F(GameLanguageTableTest, BadRowStopsLoadingAndKeepsTheRowsBefore) {
    Device("en_US");
    Table("first,x,one,x,x,x,x,x,x,x\n"
          "short,x\n"
          "after,x,two,x,x,x,x,x,x,x\n");
    GameLanguageTable table;
    EXPECT_EQ(table.GetString("first"), "one");
    EXPECT_EQ(table.GetString("short"), "String not found!");
    EXPECT_EQ(table.GetString("after"), "String not found!");
    EXPECT_TRUE(Logged("Localization table MorvelithLanguage: row \"short\""));

    Table("twice,x,one,x,x,x,x,x,x,x\n"
          "twice,x,two,x,x,x,x,x,x,x\n"
          "after,x,three,x,x,x,x,x,x,x\n");
    // A second object is needed, as the first one keeps the map it has already loaded.
    GameLanguageTable again;
    EXPECT_EQ(again.GetString("twice"), "one");
    EXPECT_EQ(again.GetString("after"), "String not found!");
    EXPECT_TRUE(Logged("key \"twice\" occurs twice"));
}

TEST_F(GameLanguageTableTest, MissingTableIsLoggedOnceAndAnswersNotFound) {
    Device("pt_BR");
    GameLanguageTable table;
    EXPECT_EQ(table.GetString("Level", "1"), "String not found!");
    EXPECT_EQ(table.GetString("Level"), "String not found!");
    // The pt_BR tag asks for PT, but an empty header doesn't contain it, so the choice falls back
    // to EN, number 1.
    EXPECT_EQ(table.GetCurrentLanguage(), 1) << "without a header no language is offered but EN";
    EXPECT_EQ(CountLogged("Localization table MorvelithLanguage is missing"), 1);
}

}  // namespace
