/*
 * Tests the reward-text manager on a small table of its own, in which each cell of "hello" names
 * its column, so the returned text shows which column was read. SetUp writes the manager's
 * template and the table before a test asks for the manager. The tests then set a device language
 * and check the chosen column, the stored language and the fallback for empty cells.
 */
#include "game/i18n/LanguageLocalizationManager.h"

#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/TextTableTest.h"

namespace {

using vesk::LanguageLocalizationManager;

class LanguageLocalizationManagerTest : public i18ntest::TextTableTest {
protected:
    void SetUp() override {
        TextTableTest::SetUp();
        UseOwnResources();
        WriteResource("LanguageLocalizationManager.prefab",
                      R"({"name": "LanguageLocalizationManager",
                          "components": [{"type": "vesk.LanguageLocalizationManager"}]})");
        WriteResource("Localization.csv",
                      "key,US,CN,JP,BR,KR,ID,TH,PH,VN,MY,MX\n"
                      "hello,us,cn,jp,br,kr,id,th,ph,vn,my,mx\n"
                      "gap,Fallback*\\nline,cn,jp,,kr,id,th,ph,vn,my,mx\n"
                      "bothEmpty,,cn,jp,,kr,id,th,ph,vn,my,mx\n");
    }
    // EXPECT_NE does not end the test, so callers assert the pointer again before using it.
    LanguageLocalizationManager* Manager() {
        LanguageLocalizationManager* m = LanguageLocalizationManager::GetInstance();
        EXPECT_NE(m, nullptr);
        return m;
    }
};

TEST_F(LanguageLocalizationManagerTest, DeviceLanguagePicksTheColumn) {
    struct Case {
        const char* tag;
        const char* text;
    };
    // Not every tag leads to its own country's column: en_IN reads ID, zh_CN reads US and es_ES
    // reads MX.
    const Case cases[] = {{"en_IN", "id"}, {"zh_CN", "us"}, {"ja_JP", "jp"}, {"ko_KR", "kr"},
                          {"pt_BR", "br"}, {"es_ES", "mx"}, {"en_US", "us"}};
    for (const Case& c : cases) {
        Device(c.tag);
        // The manager keeps the language it loaded with, so without a reset later rows would still
        // read the first row's column. The device is set before the new manager loads.
        engine::Engine::Reset();  // a fresh manager for this device
        LanguageLocalizationManager* m = Manager();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->GetString("hello"), c.text) << c.tag;
        EXPECT_EQ(engine::PlayerPrefs::GetInt("currentLanguage", -1), m->GetCurrentLanguage()) << c.tag;
    }
}

TEST_F(LanguageLocalizationManagerTest, EmptyCellFallsBackToTheFirstColumn) {
    Device("pt_BR");
    LanguageLocalizationManager* m = Manager();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetString("gap"), "");
    // The BR cell is empty, so column 1 answers. Its backslash and n became a line break on
    // loading, and "*" becomes "email" only at look-up, which is why the map checked next still
    // holds "*".
    EXPECT_EQ(m->GetSecondString("gap"), "Fallbackemail\nline");
    EXPECT_EQ(m->secondLocalization->at("gap"), "Fallback*\nline") << "the fallback is stored converted";
    EXPECT_EQ(m->GetSecondString("hello"), "br");
    EXPECT_EQ(m->GetSecondString("bothEmpty"), "");
    // The not-found text is not empty, so it does not trigger the fallback.
    EXPECT_EQ(m->GetSecondString("missing"), "String not found!");
    EXPECT_EQ(m->GetString("hello", "1", "2"), "br");
}

}  // namespace
