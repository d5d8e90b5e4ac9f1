// Every template and scene the game ships builds without a data warning:
// a field of the wrong type, an unknown field or component, a reference
// that finds nothing would each silently cost the game a value.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "engine/Template.h"
#include "tests/support/EngineTest.h"

namespace fs = std::filesystem;

namespace {

class ShippedResourcesTest : public testsupport::EngineTest {};

TEST_F(ShippedResourcesTest, EveryTemplateAndSceneBuildsWithoutADataWarning) {
    std::vector<std::string> names;
    const fs::path root = MORVELITH_RESOURCE_DIR;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".prefab" && ext != ".scene") continue;
        std::string name = fs::relative(entry.path(), root).replace_extension().generic_string();
        SCOPED_TRACE(name);
        names.push_back(name);
        if (ext == ".scene") {
            engine::TemplatePtr scene = engine::Resources::LoadScene(name);
            ASSERT_TRUE(scene);
            engine::BuildScene(scene);
        } else {
            ASSERT_TRUE(engine::Instantiate(engine::Resources::LoadTemplate(name)));
        }
        engine::Engine::Reset();
    }
    ASSERT_FALSE(names.empty());
    // Data problems are logged as "<resource>: <node>...".
    for (const testsupport::LogLine& line : Logs()) {
        if (line.type == engine::LogType::Log) continue;
        for (const std::string& name : names)
            EXPECT_NE(line.text.rfind(name + ": ", 0), 0u) << line.text;
    }
}

}  // namespace
