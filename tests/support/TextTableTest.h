// Test fixture for the text tables: the desktop host (for the device
// language) and, on request, a resource folder of the test's own in place
// of resources/, so a test's table is the only one found.
#pragma once
#include <string>

#include "engine/Application.h"
#include "engine/Resources.h"
#include "game/i18n/Localization.h"
#include "tests/support/DesktopHostTest.h"

namespace i18ntest {

class TextTableTest : public testsupport::DesktopHostTest {
protected:
    void SetUp() override {
        DesktopHostTest::SetUp();
        savedResources_ = engine::Application::resourcesPath;
    }
    void TearDown() override {
        engine::Application::resourcesPath = savedResources_;
        DesktopHostTest::TearDown();
    }

    void UseOwnResources() {
        engine::Application::resourcesPath = resourceDir;
        engine::Resources::ClearCache();
    }

    // A device with this language tag; Localization is chosen anew for it.
    void Device(const std::string& tag) {
        ASSERT_TRUE(StartHost("", tag));
        Localization::Release();
    }

private:
    std::string savedResources_;
};

}  // namespace i18ntest
