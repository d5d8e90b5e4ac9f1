// Test entry point: a private persistent data folder per run and a quiet log
// (MORVELITH_TEST_LOG=1 echoes it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Application.h"
#include "engine/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::string tmpl = (std::filesystem::temp_directory_path() / "morvelith-test-XXXXXX").string();
    if (char* dir = mkdtemp(tmpl.data())) engine::Application::persistentDataPath = dir;
    const char* echo = std::getenv("MORVELITH_TEST_LOG");
    engine::Log::SetEcho(echo && std::string(echo) == "1");
    int rc = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(engine::Application::persistentDataPath, ec);
    return rc;
}
