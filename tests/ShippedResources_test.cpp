// Every template and scene the game ships builds without a data warning:
// a field of the wrong type, an unknown field or component, a reference
// that finds nothing would each silently cost the game a value.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Resources.h"
#include "engine/Template.h"
#include "game/puzzle/windows/GainPropData.h"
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

// No message carries shop prices: the server's shipped rules charge, for the
// shop id of every prop, the price the gain-prop window shows and checks.
TEST_F(ShippedResourcesTest, TheServersShopChargesThePriceTheGameShows) {
    std::ifstream in(MORVELITH_SERVER_DEFAULT_RULES);
    const nlohmann::json rules = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(rules.is_object()) << MORVELITH_SERVER_DEFAULT_RULES;
    std::map<int, int64_t> prices;
    for (const auto& item : rules.at("shop")) prices[item.at("shopId").get<int>()] = item.at("price").get<int64_t>();
    std::set<int> sold;
    for (PrefsType prop : {PrefsType::randomCount, PrefsType::selectColorCount, PrefsType::popOneCount,
                           PrefsType::coinAddCount}) {
        const PropInfo* info = FindPropInfo(prop);
        ASSERT_TRUE(info);
        sold.insert(info->shopId);
        ASSERT_TRUE(prices.count(info->shopId)) << "shop id " << info->shopId;
        EXPECT_EQ(prices[info->shopId], GainPropData::kPrice) << "shop id " << info->shopId;
    }
    EXPECT_EQ(prices.size(), sold.size()) << "the server sells nothing the game offers no window for";
}

}  // namespace
