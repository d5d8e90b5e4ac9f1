/*
 * Makes saves fail by taking away the free space of a test disk, then follows the toast that
 * reports it. Each test starts with an open store, a hidden toast and a SaveFailureTips component
 * that listens for save results. Changes are made first and frames run after them, which gives the
 * save, the listener and Update() their turn.
 */
#include "game/frame/SaveFailureTips.h"

#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/frame/TipsManager.h"
#include "tests/support/DiskBudgetVfs.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::PlayerPrefs;

class SaveFailureTipsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The disk member exists before SetUp() runs, so closing and reopening the store here
        // opens it with that disk in place.
        PlayerPrefs::Close();
        engine::GameObject* screen = engine::GameObject::Create("Screen");
        toast = screen->AddComponent<TipsManager>();
        engine::GameObject* bg = engine::GameObject::Create("Tips", screen->transform());
        bg->transform()->sizeDelta = {900, 100};
        toast->tipsFather = bg->AddComponent<engine::ui::Image>();
        toast->tips = engine::GameObject::Create("Text", bg->transform())->AddComponent<engine::ui::Text>();
        bg->SetActive(false);
        ASSERT_TRUE(PlayerPrefs::Open(resourceDir + "/prefs.db"));
        PlayerPrefs::SetInt("level", 1);
        Frames(1);
        engine::GameObject::Create("SaveWatch")->AddComponent<SaveFailureTips>();
    }
    void TearDown() override {
        PlayerPrefs::Close();  // before the disk goes
        EngineTest::TearDown();
    }
    // A change larger than anything before: the full disk cannot take it,
    // whatever room the log has left.
    static void BigChange(size_t kb) { PlayerPrefs::SetString("big", std::string(kb * 1024, 'x')); }
    // The text is compared too, because tipIsPlaying is also true while another notice shows.
    bool Showing() const { return toast->tipIsPlaying && toast->tips->text == SaveFailureTips::kText; }

    testsupport::DiskBudgetVfs disk{64 << 20};
    TipsManager* toast = nullptr;
};

TEST_F(SaveFailureTipsTest, OneToastPerFailureStreakAfterAnyToastAlreadyShowing) {
    // Occupies the toast, so Update() returns early and leaves the failure pending.
    toast->ShowTips("another notice");
    disk.SetFree(0);
    BigChange(200);
    Frames(2);
    ASSERT_TRUE(PlayerPrefs::IsSaveFailing());
    EXPECT_EQ(toast->tips->text, "another notice");
    Frames(80);  // the other toast ends, then ours shows
    EXPECT_TRUE(Showing());
    // 90 frames are 1.5 s, longer than the 1.3 s a toast lasts, so a toast still playing here
    // would be a repeat.
    Frames(90);  // still failing at every frame: it is not shown again
    EXPECT_TRUE(PlayerPrefs::IsSaveFailing());
    EXPECT_FALSE(toast->tipIsPlaying);

    // A successful save ends the streak; without it the next failure would count as part of the
    // first.
    disk.SetFree(64 << 20);
    Frames(1);
    EXPECT_FALSE(PlayerPrefs::IsSaveFailing());
    disk.SetFree(0);
    BigChange(400);
    Frames(2);
    EXPECT_TRUE(Showing()) << "a new failure streak is told again";
    disk.SetFree(64 << 20);
}

}  // namespace
