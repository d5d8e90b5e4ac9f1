// The payment logos: which the device's country shows, and the strip that
// carries them.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/rewards/overseas/Red1AbroadPayImg.h"
#include "game/rewards/overseas/Red1IconMove.h"
#include "tests/support/EngineTest.h"

namespace {

using vesk::NativeSystemLanguage;

class Red1IconMoveTest : public testsupport::EngineTest {};

// Sprite names without their folder; a name with no slash stays whole, since npos + 1 is 0.
// Entries are dereferenced, so the list must hold no null.
std::vector<std::string> Names(const std::vector<engine::ui::SpritePtr>& list) {
    std::vector<std::string> out;
    for (auto& s : list) out.push_back(s->name.substr(s->name.rfind('/') + 1));
    return out;
}

// Checks ForCountry against a table, country by country, then with one shared sprite taken away.
TEST_F(Red1IconMoveTest, TheWorldwideBadgesThenThoseOfTheDevicesCountry) {
    using L = std::vector<std::string>;
    const L world{"paypay", "googleplay"};
    // Builds a country's expected list in order: the shared names first, then its own, as
    // ForCountry appends them.
    auto with = [&](L more) {
        L all = world;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    struct Row {
        NativeSystemLanguage country;
        L names;
    } rows[] = {
        {NativeSystemLanguage::US, world},
        {NativeSystemLanguage::MX, world},
        {NativeSystemLanguage::CN, world},
        {NativeSystemLanguage::MY, world},
        {NativeSystemLanguage::JP, with({"jp_linepay", "jp_rakuten", "jp_aupay", "jp_merpay"})},
        {NativeSystemLanguage::BR, with({"nubank", "banco"})},
        {NativeSystemLanguage::KR, with({"kr_kakaopay", "kr_naverpay", "kr_toss"})},
        {NativeSystemLanguage::ID, with({"ovo", "dana"})},
        {NativeSystemLanguage::TH, with({"truemoney", "kplus"})},
        {NativeSystemLanguage::PH, with({"gcash", "paymaya"})},
        {NativeSystemLanguage::VN, with({"momo", "zalo"})},
    };
    // ForCountry is given the country directly, so the result does not depend on the machine's own
    // language.
    Red1AbroadPayImg* logos = Red1AbroadPayImg::Instance();
    for (const Row& r : rows) EXPECT_EQ(Names(logos->ForCountry(r.country)), r.names) << vesk::ToString(r.country);
    logos->PayPayIcon = nullptr;
    EXPECT_EQ(Names(logos->ForCountry(NativeSystemLanguage::US)), L{"googleplay"}) << "a missing sprite left out";
}

// Drives Show and Step by hand, so the positions follow from the given seconds and not from real
// frames.
TEST_F(Red1IconMoveTest, TheStripTakesTheBadgesInTurnAndWrapsAtItsWidth) {
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    engine::GameObject* strip = engine::GameObject::Create("strip", canvas->transform());
    strip->transform()->sizeDelta = {1000, 90};
    // Four logos at 0, 250, 500 and 750 on a strip 1000 wide.
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* logo = engine::GameObject::Create("logo", strip->transform());
        logo->AddComponent<engine::ui::Image>();
        logo->transform()->anchoredPosition = {float(i * 250), 0};
    }
    auto* move = strip->AddComponent<Red1IconMove>();
    Red1AbroadPayImg* logos = Red1AbroadPayImg::Instance();

    // An empty list must hide the images yet still collect them: with iconList empty the loop
    // below would check nothing.
    move->Show({});
    for (auto& icon : move->iconList) EXPECT_FALSE(icon->gameObject()->activeSelf()) << "nothing to show";
    move->Step(1);
    EXPECT_EQ(move->transformList[0]->anchoredPosition.x, 0) << "and nothing moves";

    // A second Show rebuilds the lists instead of adding to them, hence four icons and not eight.
    move->Show({logos->PayPayIcon, logos->GooglePlayIcon});
    EXPECT_EQ(move->maxMoveDistance, 1000);
    ASSERT_EQ(move->iconList.size(), 4u);
    EXPECT_EQ(Names({move->iconList[0]->sprite, move->iconList[1]->sprite, move->iconList[2]->sprite,
                     move->iconList[3]->sprite}),
              (std::vector<std::string>{"paypay", "googleplay", "paypay", "googleplay"}));
    EXPECT_EQ(move->iconList[1]->transform()->sizeDelta, move->iconList[1]->sprite->size) << "at native size";
    // 0.5 s at 200 a second is 100: 0 becomes 100 and 750 becomes 850.
    move->Step(0.5f);
    EXPECT_EQ(move->transformList[0]->anchoredPosition.x, 100) << "200 a second";
    EXPECT_EQ(move->transformList[3]->anchoredPosition.x, 850);
    // Another 160: 850 would reach 1010, over 1000, so it restarts at 0, while 100 goes on to 260.
    move->Step(0.8f);
    EXPECT_EQ(move->transformList[3]->anchoredPosition.x, 0) << "past the width, back at the left";
    EXPECT_EQ(move->transformList[0]->anchoredPosition.x, 260);
}

}  // namespace
