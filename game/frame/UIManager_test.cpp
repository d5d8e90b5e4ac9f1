#include "game/frame/UIManager.h"

#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"

class UIManagerTest : public testsupport::EngineTest {};

TEST_F(UIManagerTest, KeepsShowAndHideRequestsInOrder) {
    auto* m = UIManager::Instance();
    m->HideWindow(WindowType::RecordsWindow);
    EXPECT_TRUE(Logged("没有TypeRecordsWindow"));
    EXPECT_TRUE(m->requests.empty());
    auto data = std::make_shared<UIEventData>();
    m->ShowWindow(WindowType::SettingWindow, data);
    m->ShowWindow(WindowType::RecordsWindow, nullptr);
    m->HideWindow(WindowType::SettingWindow);
    ASSERT_EQ(m->requests.size(), 3u);
    EXPECT_EQ(m->requests[0].data, data);
    EXPECT_FALSE(m->IsShowing(WindowType::SettingWindow));
    EXPECT_TRUE(m->IsShowing(WindowType::RecordsWindow));
}
