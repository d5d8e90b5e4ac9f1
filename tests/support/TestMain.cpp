// Test entry point: a private persistent data folder per run and a quiet log
// (MORVELITH_TEST_LOG=1 echoes it).
//
// A run whose selected tests were all skipped (GTEST_SKIP, and nothing
// failed) exits with kExitSkipped, which CTest takes as "skipped": the skip
// comes from GoogleTest's own result, never from what a test prints.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Application.h"
#include "engine/Log.h"

namespace {
constexpr int kExitSkipped = 77;  // matches SKIP_RETURN_CODE in CMakeLists.txt
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::string tmpl = (std::filesystem::temp_directory_path() / "morvelith-test-XXXXXX").string();
    if (char* dir = mkdtemp(tmpl.data())) engine::Application::persistentDataPath = dir;
    const char* echo = std::getenv("MORVELITH_TEST_LOG");
    engine::Log::SetEcho(echo && std::string(echo) == "1");
    int rc = RUN_ALL_TESTS();
    const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
    if (rc == 0 && run.test_to_run_count() > 0 && run.skipped_test_count() == run.test_to_run_count())
        rc = kExitSkipped;
    std::error_code ec;
    std::filesystem::remove_all(engine::Application::persistentDataPath, ec);
    return rc;
}
