/*
 * Runs the localized view components on engine objects under different device language tags,
 * together with the gradient, upper-casing and language choice they build on. A test makes an
 * inactive object, fills in the localizer's fields and then activates it; that first OnEnable
 * writes to the graphic, and the checks read the graphic. LocalizedTextTest adds a reward table of
 * its own with a single row, so its expected texts are literals, while the label tests compare
 * with what the game text manager returns.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/frame/Singleton.h"
#include "game/i18n/GameLanguageLocalizationManager.h"
#include "game/i18n/Localization.h"
#include "game/i18n/LocalizationImage.h"
#include "game/i18n/LocalizationLable.h"
#include "game/i18n/LocalizationSpriteRenderer.h"
#include "game/i18n/LocalizedText.h"
#include "game/i18n/detail/TextTable.h"
#include "tests/support/TextTableTest.h"

namespace {

using engine::GameObject;
using engine::ui::Text;

class LocalizedViewsTest : public i18ntest::TextTableTest {
protected:
    // An inactive object with the graphic and the localizer, so the test
    // sets the fields before the first OnEnable.
    template <class Graphic, class Localizer>
    std::pair<Graphic*, Localizer*> Make(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        return {go->AddComponent<Graphic>(), go->AddComponent<Localizer>()};
    }
    // Writes an SVG whose width and height become the sprite's native size, which the image test
    // then expects in sizeDelta.
    void Picture(const std::string& name, int w, int h) {
        WriteResource(name + ".svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
                                         "\" height=\"" + std::to_string(h) + "\"><rect width=\"" +
                                         std::to_string(w) + "\" height=\"" + std::to_string(h) +
                                         "\" fill=\"#3a7\"/></svg>");
    }
};

// The template size is 40 and EnFontSize is 28, so the final size shows whether the switch
// happened. It needs both isFontModefy and a tag other than zh or zh_CN: en_US gives 28 with the
// flag set and stays at 40 without it.
TEST_F(LocalizedViewsTest, LableShowsTheGameTextAndSwitchesFontOffChinese) {
    struct Case {
        const char* tag;
        bool isFontModefy;
        int fontSize;
    };
    const Case cases[] = {
        {"zh_CN", true, 40},  // Simplified Chinese keeps the template's size
        {"zh", true, 40},     // so does plain Chinese
        {"zh_TW", true, 28},  // Traditional Chinese does not
        {"en_US", true, 28},
        {"en_US", false, 40},
    };
    for (const Case& c : cases) {
        Device(c.tag);
        auto [text, lable] = Make<Text, LocalizationLable>("label");
        text->fontSize = 40;
        lable->key = "Random";
        lable->isFontModefy = c.isFontModefy;
        lable->EnFontSize = 28;
        // Activation must come last: the label reads key, isFontModefy and EnFontSize in the
        // refresh that enabling triggers.
        text->gameObject()->SetActive(true);
        EXPECT_EQ(text->text, GameLanguage::GameLanguageLocalizationManager::Instance()->GetString("Random"));
        // The line above would also pass if the key were absent and both sides gave the not-found
        // text; this rules that out.
        EXPECT_NE(text->text, "String not found!");
        EXPECT_EQ(text->fontSize, c.fontSize) << c.tag;
    }
}

TEST_F(LocalizedViewsTest, LableRefreshesWhenEnabledAndOnLanguageChangeOnlyWhileEnabled) {
    Device("en_US");
    auto [text, lable] = Make<Text, LocalizationLable>("label");
    lable->key = "Random";
    text->gameObject()->SetActive(true);
    std::string shown = text->text;

    // Overwriting the text by hand makes a refresh visible: only a new Refresh can bring the
    // earlier text back.
    text->text = "stale";
    Localization::Instance()->OnChangeLanguage.BroadCastEvent();
    EXPECT_EQ(text->text, shown);

    // From here the broadcast must leave the text alone, because OnDisable removes the handler;
    // enabling again refreshes at once, without waiting for a broadcast.
    lable->set_enabled(false);
    text->text = "stale";
    Localization::Instance()->OnChangeLanguage.BroadCastEvent();
    EXPECT_EQ(text->text, "stale") << "a disabled label has left the subscription";
    lable->set_enabled(true);
    EXPECT_EQ(text->text, shown);

    // Changing the key has no effect by itself. Turning the component off and on runs Refresh with
    // the new key.
    lable->key = "noSuchKey";
    lable->set_enabled(false);
    lable->set_enabled(true);
    EXPECT_EQ(text->text, "String not found!");
}

TEST_F(LocalizedViewsTest, ImageLoadsThePictureOfTheLanguageAtNativeSize) {
    struct Case {
        const char* tag;
        const char* path;
        const char* expected;
    };
    // The cases cover how the name is built: an empty path means "UI/", and "Art" and "Art/" both
    // give a single slash. The suffix is the chosen language, so zh_TW takes the simplified
    // Chinese picture and ja_JP, which has no language of its own here, takes the English one.
    const Case cases[] = {
        {"en_US", "", "UI/locTitle_English"},
        {"zh_TW", "", "UI/locTitle_ChineseSimplified"},
        {"pt_BR", "Art/", "Art/locTitle_Portuguese"},
        {"ja_JP", "Art", "Art/locTitle_English"},
    };
    for (const Case& c : cases) {
        // Written under the expected name before activation, because the picture is looked up
        // during the first OnEnable.
        Picture(c.expected, 120, 48);
        Device(c.tag);
        auto [image, loc] = Make<engine::ui::Image, LocalizationImage>("title");
        loc->path = c.path;
        loc->spriteName = "locTitle";
        image->gameObject()->SetActive(true);
        ASSERT_NE(image->sprite, nullptr) << c.tag;
        EXPECT_EQ(image->sprite->name, c.expected);
        EXPECT_EQ(image->transform()->sizeDelta, engine::Vector2(120, 48));
    }
    // The stored preference follows the latest choice; the last case was ja_JP, which resolves to
    // English.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Localization::kPrefKey, -1), static_cast<int>(LanguageEnum::English));
}

TEST_F(LocalizedViewsTest, MissingPictureKeepsTheTemplateOne) {
    Device("en_US");
    auto [image, loc] = Make<engine::ui::Image, LocalizationImage>("title");
    auto designed = engine::ui::Sprite::Create("Sprites1/designed", {10, 10});
    image->sprite = designed;
    // No picture is written under this name, so the load yields nothing and Refresh must not
    // overwrite the sprite with null.
    loc->spriteName = "locNone";
    image->gameObject()->SetActive(true);
    EXPECT_EQ(image->sprite, designed);
}

TEST_F(LocalizedViewsTest, SpriteRendererTakesThePictureWithoutResizing) {
    Picture("UI/locBadge_Portuguese", 64, 64);
    Device("pt_BR");
    auto [renderer, loc] = Make<engine::ui::SpriteRenderer, LocalizationSpriteRenderer>("badge");
    // Deliberately different from the 64 by 64 picture, so a resize to native size would show up
    // in the last check.
    renderer->transform()->sizeDelta = {5, 5};
    loc->spriteName = "locBadge";
    renderer->gameObject()->SetActive(true);
    ASSERT_NE(renderer->sprite, nullptr);
    EXPECT_EQ(renderer->sprite->name, "UI/locBadge_Portuguese");
    EXPECT_EQ(renderer->transform()->sizeDelta, engine::Vector2(5, 5));
}

// Supplies the two resources the reward texts need: the prefab that carries the manager component
// and a table with the one key "wins". Only the US and BR cells hold sentences; the other columns
// hold short markers, so a wrongly picked column is easy to recognise.
class LocalizedTextTest : public LocalizedViewsTest {
protected:
    void SetUp() override {
        // The base set-up runs first; the own resources are switched on before anything is written
        // to them.
        LocalizedViewsTest::SetUp();
        UseOwnResources();
        WriteResource("LanguageLocalizationManager.prefab",
                      R"({"name": "LanguageLocalizationManager",
                          "components": [{"type": "vesk.LanguageLocalizationManager"}]})");
        WriteResource("Localization.csv",
                      "key,US,CN,JP,BR,KR,ID,TH,PH,VN,MY,MX\n"
                      "wins,You won XXX times,cn,jp,Você ganhou XXX vezes,kr,id,th,ph,vn,my,mx\n");
    }
};

TEST_F(LocalizedTextTest, PlaceholderThenCapitals) {
    struct Case {
        const char* tag;
        const char* xxx;
        bool capitalized;
        const char* expected;
    };
    // An empty XXX skips the replacement, so the placeholder itself stays visible. The Portuguese
    // row checks that "ê" is raised to "Ê", which a bytewise ASCII conversion would miss.
    const Case cases[] = {
        {"en_US", "3", false, "You won 3 times"},
        {"en_US", "3", true, "YOU WON 3 TIMES"},
        {"en_US", "", false, "You won XXX times"},
        {"en_US", "abc", true, "YOU WON ABC TIMES"},  // upper-cased after the replacement
        {"pt_BR", "3", true, "VOCÊ GANHOU 3 VEZES"},
    };
    for (const Case& c : cases) {
        Device(c.tag);
        // Starts each case from a reset engine, so the manager used under en_US does not serve the
        // pt_BR case with its column.
        engine::Engine::Reset();
        auto [text, loc] = Make<Text, vesk::LocalizedText>("amount");
        // A known colour set beforehand reveals an unwanted tint, since randomColor is left off in
        // these cases.
        text->color = engine::Color::black();
        loc->textID = "wins";
        loc->XXX = c.xxx;
        loc->capitalized = c.capitalized;
        text->gameObject()->SetActive(true);
        EXPECT_EQ(text->text, c.expected) << c.tag;
        EXPECT_EQ(text->color, engine::Color::black()) << "no random colour unless asked";
    }
}

// The keys are listed with the later time first, so the test also depends on ReadJson sorting
// them. Sorted, they run from red at 0 to blue at 1, so a draw of t = 0.25 would give red 0.75 and
// blue 0.25.
TEST_F(LocalizedTextTest, RandomColourComesFromTheGradient) {
    Device("en_US");
    auto [text, loc] = Make<Text, vesk::LocalizedText>("amount");
    loc->textID = "wins";
    loc->randomColor = true;
    ASSERT_TRUE(engine::json::Parse(R"([{"time": 1, "color": [0, 0, 1]}, {"time": 0, "color": [1, 0, 0]}])",
                                    loc->colorRange));
    // Seeding twice with the same number makes the component draw the same t as the test. This
    // holds only while UpdateText's draw is the first one after the second seeding.
    engine::Random::InitState(99);
    float t = engine::Random::Range(0.0f, 1.0f);
    engine::Random::InitState(99);
    text->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(text->color.r, 1 - t);
    EXPECT_FLOAT_EQ(text->color.b, t);
    EXPECT_EQ(text->color.g, 0);
}

// At 0.375 the position between the keys is (0.375 - 0.25) / 0.25 = 0.5, hence equal parts of red
// and blue. Times 0 and 1 lie outside the keys and hold the end colours, and a gradient without
// keys gives white.
TEST(Gradient, EvaluatesBetweenAndHoldsBeyondItsKeys) {
    i18n::Gradient g;
    ASSERT_TRUE(engine::json::Parse(R"({"keys": [{"time": 0.5, "color": "#0000FF"}, {"time": 0.25, "color": "#FF0000"}]})", g));
    EXPECT_EQ(g.Evaluate(0), engine::Color(1, 0, 0));
    EXPECT_EQ(g.Evaluate(0.375f), engine::Color(0.5f, 0, 0.5f));
    EXPECT_EQ(g.Evaluate(1), engine::Color(0, 0, 1));
    EXPECT_EQ(i18n::Gradient().Evaluate(0.3f), engine::Color::white());
}

// Letters outside ASCII are raised too, but "ß" is not expanded to "SS" and scripts without case
// come back unchanged. Bytes that are not valid UTF-8 pass through as they are, and the "z" after
// them is still converted.
TEST(TextCase, UpperCaseOfTheTablesScripts) {
    const std::pair<const char*, const char*> cases[] = {
        {"ação já", "AÇÃO JÁ"},     {"tiếng việt đơn ưu", "TIẾNG VIỆT ĐƠN ƯU"},
        {"łódź žő ÿ ı", "ŁÓDŹ ŽŐ Ÿ I"}, {"Straße", "STRAßE"},
        {"多少钱 ok", "多少钱 OK"},     {"ยินดี", "ยินดี"},
        {"привет", "ПРИВЕТ"},        {"\xFF\xFEz", "\xFF\xFEZ"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(i18n::ToUpperText(in), out) << in;
}

TEST_F(LocalizedViewsTest, LocalizationLanguageIsChosenFromTheSystemLanguage) {
    struct Case {
        const char* tag;
        LanguageEnum expected;
    };
    const Case cases[] = {{"zh_CN", LanguageEnum::ChineseSimplified}, {"zh_TW", LanguageEnum::ChineseSimplified},
                          {"zh", LanguageEnum::ChineseSimplified},    {"pt_BR", LanguageEnum::Portuguese},
                          {"en_IN", LanguageEnum::English},           {"ja_JP", LanguageEnum::English}};
    for (const Case& c : cases) {
        Device(c.tag);
        EXPECT_EQ(Localization::Instance()->CurrentLanguage(), c.expected) << c.tag;
        EXPECT_EQ(engine::PlayerPrefs::GetInt(Localization::kPrefKey, -1), static_cast<int>(c.expected));
    }
    EXPECT_EQ(Localization::Instance()->GetLable("noSuchKey", 0), "String not found!");
    // The plain singleton holds an instance of its own, chosen the same way.
    EXPECT_EQ(Singleton<Localization>::instance()->CurrentLanguage(), LanguageEnum::English);
    EXPECT_EQ(Localization::Instance()->GetLable("Random", 3),
              GameLanguage::GameLanguageLocalizationManager::Instance()->GetString("Random"));
}

}  // namespace
