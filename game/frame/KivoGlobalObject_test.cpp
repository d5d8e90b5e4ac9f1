/*
 * Tests how managers are built from templates written as resources: a missing template, a good
 * one, and one whose root lacks the component.
 */
#include "game/frame/KivoGlobalObject.h"

#include <gtest/gtest.h>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "tests/support/EngineTest.h"

namespace globtest {
class Missing : public vesk::KivoGlobalObject<Missing> {};
class Texts : public vesk::KivoGlobalObject<Texts> {
public:
    std::string language;
};
class Bare : public vesk::KivoGlobalObject<Bare> {};
}  // namespace globtest

// Listing the language field lets the template's JSON set it.
ENGINE_REGISTER_COMPONENT_AS("globtest.Texts", globtest::Texts, language);
ENGINE_REGISTER_COMPONENT_AS("globtest.Bare", globtest::Bare);

namespace {

using engine::GameObject;
using namespace globtest;

using KivoGlobalObjectTest = testsupport::EngineTest;

TEST_F(KivoGlobalObjectTest, MissingTemplateIsLoggedOnEveryCallAndYieldsNull) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Missing::GetInstance(), nullptr);
    EXPECT_EQ(CountLogged("Prefab for game manager Missing is not found"), 3);
    // The holder is requested only after the template passes its check, so failed calls leave no
    // empty holder behind.
    EXPECT_EQ(GameObject::Find("GameManagers"), nullptr);
}

TEST_F(KivoGlobalObjectTest, BuildsTheTemplateOnceUnderGameManagers) {
    // The file is named after the short type name, while the component entry uses the full
    // registered name.
    WriteResource("Texts.prefab",
                  R"({"name": "Texts", "components": [{"type": "globtest.Texts", "language": "pt"}]})");
    Texts* t = Texts::GetInstance();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Texts::GetInstance(), t);
    EXPECT_EQ(t->language, "pt");
    EXPECT_EQ(t->gameObject()->name, "Texts(Clone)");
    GameObject* holder = GameObject::Find("GameManagers");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(t->transform()->parent(), holder->transform());
    EXPECT_TRUE(holder->survivesSceneLoad());
    EXPECT_EQ(engine::FindObjectsOfType<Texts>().size(), 1u);
}

TEST_F(KivoGlobalObjectTest, TemplateWithoutTheComponentCountsAsMissing) {
    // This template loads but carries another component, so the failure comes from the root check.
    WriteResource("Bare.prefab", R"({"name": "Bare", "components": [{"type": "globtest.Texts"}]})");
    EXPECT_EQ(Bare::GetInstance(), nullptr);
    EXPECT_TRUE(Logged("Prefab for game manager Bare is not found"));
    // The check reads the template's data before instantiating it, so no stray Texts object
    // appears.
    EXPECT_TRUE(engine::FindObjectsOfType<Texts>().empty()) << "nothing was built";
}

}  // namespace
