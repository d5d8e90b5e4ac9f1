/*
 * Tests how the shared manager fills placeholders and answers absent keys, using texts of the game
 * table.
 */
#include "game/i18n/GameLanguageLocalizationManager.h"

#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"

class GameLanguageLocalizationManagerTest : public testsupport::EngineTest {};

TEST_F(GameLanguageLocalizationManagerTest, PlaceholdersAndAbsentKeys) {
    auto* m = GameLanguage::GameLanguageLocalizationManager::Instance();
    EXPECT_EQ(m->GetString("Level", "12"), "Level 12");
    EXPECT_EQ(m->GetString("RemainingStars", "0"), "0 tiles left");
    // Without an argument the placeholder stays in the text as it is.
    EXPECT_EQ(m->GetString("HighScore"), "Best XXX");
    EXPECT_EQ(m->GetString("NoSuchKey"), "String not found!");
    // The value is dropped, since the not-found text has no placeholder to fill.
    EXPECT_EQ(m->GetString("NoSuchKey", "1"), "String not found!");
    // "XXX" first, then "YYY": a value holding "YYY" is replaced again.
    EXPECT_EQ(m->GetString("Level", "YYY", "3"), "Level 3");
}
