/*
 * Exercises templates and scenes from JSON text to running components. The tests write resources,
 * load and instantiate them, then check the objects and the log lines that result. Small
 * components registered at the top serve as targets for the data, with defaults that show whether
 * a field was written or left alone. Scene loading is covered last, both outside a frame and from
 * within an Update.
 */
#include "engine/Template.h"

#include <gtest/gtest.h>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/ui/TextAnchor.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// The size default of 10 shows up again when bad data must leave the field alone.
struct TplLabel : Component {
    std::string text;
    int size = 10;
    Color color;
};

// Holds each kind of reference the tests resolve: a component, an object, a transform, a list and
// another template.
struct TplPanel : Component {
    Ref<TplLabel> label;
    Ref<GameObject> button;
    Ref<Transform> self;
    std::vector<Ref<TplLabel>> labels;
    TemplatePtr rowTemplate;
    float speed = 1;
    // What Awake saw: references must be set before any Awake runs.
    std::string seenInAwake;
    // Records the label's text at Awake time, so a reference set too late would show as "<null>"
    // even if it were valid afterwards.
    void Awake() override { seenInAwake = label ? label->text : "<null>"; }
};

// One field for each kind of value. The defaults are mostly distinct from zero, so a field that
// was wrongly reset differs from one that kept its value.
struct TplTyped : Component {
    int count = 7;
    float speed = 1.5f;
    bool on = true;
    int64_t big = 1;
    Color tint = Color::white();
    Vector2 offset{1, 2};
    ui::TextAnchor anchor = ui::TextAnchor::MiddleCenter;
    std::vector<int> steps{1};
};

struct TplBase : Component {
    int baseValue = 0;
};
struct TplDerived : TplBase {
    int ownValue = 0;
};

ENGINE_REGISTER_COMPONENT(TplLabel, text, size, color);
// seenInAwake is not listed, so data cannot set it and its content comes from Awake alone.
ENGINE_REGISTER_COMPONENT(TplPanel, label, button, self, labels, rowTemplate, speed);
ENGINE_REGISTER_COMPONENT(TplTyped, count, speed, on, big, tint, offset, anchor, steps);
ENGINE_REGISTER_COMPONENT(TplBase, baseValue);
// Lists just its own field; baseValue comes through the named base.
ENGINE_REGISTER_COMPONENT_DERIVED(TplDerived, TplBase, ownValue);

class TemplateTest : public testsupport::EngineTest {};

// Covers the whole path of a copy: references, nested templates, inactive nodes, rect values and
// the independence of two copies.
TEST_F(TemplateTest, InstantiateBuildsTreeWithReferencesBeforeAwake) {
    WriteResource("TestPrefabs/Row.prefab", R"({"name": "Row", "components": [{"type": "TplLabel", "text": "row"}]})");
    WriteResource("TestPrefabs/Panel.prefab", R"({
      "name": "Panel", "size": [600, 400], "pivot": [0.5, 0],
      "components": [{"type": "TplPanel", "label": "Title/Text", "button": "Ok", "self": "",
                      "labels": ["Title/Text", "Ok"], "rowTemplate": "TestPrefabs/Row", "speed": 2.5}],
      "children": [
        {"name": "Title", "anchor": [0.5, 1], "pos": [0, -40], "children": [
          {"name": "Text", "components": [{"type": "TplLabel", "text": "Hello", "size": 40, "color": "#FF000080"}]}]},
        {"name": "Ok", "active": false, "components": [{"type": "TplLabel", "text": "OK"}]},
        {"name": "Row1", "template": "TestPrefabs/Row", "pos": [5, 6]}
      ]})");
    TemplatePtr t = Resources::LoadTemplate("TestPrefabs/Panel");
    ASSERT_TRUE(t);
    GameObject* parent = GameObject::Create("Parent");
    GameObject* go = Instantiate(t, parent->transform());
    ASSERT_TRUE(go);
    EXPECT_EQ(go->name, "Panel(Clone)");
    EXPECT_EQ(go->transform()->parent(), parent->transform());
    auto* panel = go->GetComponent<TplPanel>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->seenInAwake, "Hello");
    EXPECT_EQ(panel->label->size, 40);
    // The last byte of "#FF000080" is hexadecimal 80, which is 128 of 255.
    EXPECT_FLOAT_EQ(panel->label->color.a, 128 / 255.0f);
    EXPECT_EQ(panel->button->name, "Ok");
    EXPECT_FALSE(panel->button->activeSelf());
    // The empty path in the data names the template's root, here read as its transform.
    EXPECT_EQ(panel->self.get(), go->transform());
    ASSERT_EQ(panel->labels.size(), 2u);
    // "Ok" is inactive, yet references to it resolve like those to active nodes.
    EXPECT_EQ(panel->labels[1]->text, "OK");
    EXPECT_FLOAT_EQ(panel->speed, 2.5f);
    ASSERT_TRUE(panel->rowTemplate);
    Transform* row = go->transform()->Find("Row1");
    ASSERT_TRUE(row);
    // The text comes from the Row template, while the name and position come from the node that
    // holds it.
    EXPECT_EQ(row->gameObject()->GetComponent<TplLabel>()->text, "row");
    EXPECT_EQ(row->anchoredPosition, (Vector2{5, 6}));
    // The panel is 400 high with its pivot at the bottom, so an anchor of y = 1 lies 400 above the
    // pivot, and pos adds -40 to give 360. In x, anchor and pivot are both 0.5, which gives 0.
    EXPECT_EQ(go->transform()->Find("Title")->localPosition(), (Vector3{0, 400 - 40, 0}));

    // Two copies are independent; destroying one nulls references into it.
    GameObject* second = Instantiate(t);
    // Copied out first, because panel itself goes away with the object.
    Ref<TplLabel> firstLabel = panel->label;
    Destroy(go);
    // Destruction is complete after a frame, and the reference then tests false.
    Frames(1);
    EXPECT_FALSE(firstLabel);
    EXPECT_EQ(second->GetComponent<TplPanel>()->label->text, "Hello");
}

// Bad data must cost no more than the value it sits in: the object is still built and the log
// names the resource, the node path, the component and the field.
TEST_F(TemplateTest, DataErrorsAreLoggedWithPlaceAndDefaultsKept) {
    // Contains an unregistered type, text for a number, a misspelt key and a path that leads
    // nowhere.
    WriteResource("TestPrefabs/Bad.prefab", R"({
      "name": "Bad",
      "components": [{"type": "NoSuchType"}, {"type": "TplLabel", "size": "big", "txet": "x"},
                     {"type": "TplPanel", "label": "Missing/Node"}]})");
    GameObject* go = Instantiate(Resources::LoadTemplate("TestPrefabs/Bad"));
    ASSERT_TRUE(go);
    EXPECT_TRUE(Logged("TestPrefabs/Bad: Bad: unknown component type \"NoSuchType\""));
    EXPECT_TRUE(Logged("TestPrefabs/Bad: Bad (TplLabel).size"));
    EXPECT_TRUE(Logged("TestPrefabs/Bad: Bad (TplLabel).txet: no such serialised field"));
    EXPECT_TRUE(Logged("TestPrefabs/Bad: Bad (TplPanel).label: nothing of the wanted type at \"Missing/Node\""));
    EXPECT_EQ(go->GetComponent<TplLabel>()->size, 10);
    EXPECT_FALSE(go->GetComponent<TplPanel>()->label);

    EXPECT_EQ(Resources::LoadTemplate("TestPrefabs/Absent"), nullptr);
    // A failed load can be passed straight on, as a null template gives a null object.
    EXPECT_EQ(Instantiate(Resources::LoadTemplate("TestPrefabs/Absent")), nullptr);
    EXPECT_TRUE(Logged("no template \"TestPrefabs/Absent\""));
    // Names that are not strings: the defaults, never a throw.
    WriteResource("TestPrefabs/Unnamed.prefab", R"({"name": [1], "components": [{"type": 7}],
      "children": [{"template": {"x": 1}, "name": 2}]})");
    GameObject* unnamed = Instantiate(Resources::LoadTemplate("TestPrefabs/Unnamed"));
    ASSERT_TRUE(unnamed);
    // A name that is no string falls back to "GameObject" before the suffix is added.
    EXPECT_EQ(unnamed->name, "GameObject(Clone)");
    EXPECT_TRUE(Logged("unknown component type \"\""));

    WriteResource("TestPrefabs/Broken.prefab", "{ not json");
    EXPECT_EQ(Resources::LoadTemplate("TestPrefabs/Broken"), nullptr);
    EXPECT_TRUE(Logged("is not a JSON object"));
}

// Fields and node values are read by the record rules: nothing is converted
// behind the designer's back, every wrong value is logged where it sits and
// the field keeps its default.
TEST_F(TemplateTest, WrongValueTypesAreLoggedAndNeverConverted) {
    // Each value is wrong in its own way: 3.7 is no whole number, 1e30 lies beyond 64 bits, and
    // offset has one number too many.
    WriteResource("TestPrefabs/Typed.prefab", R"({
      "name": "Typed", "active": 1, "pos": ["left", 0], "scale": "big", "rotation": true,
      "components": [{"type": "TplTyped", "count": 3.7, "speed": true, "on": "yes", "big": 1e30,
                      "tint": "#12345", "offset": [1, 2, 3], "anchor": "Centre", "steps": [1, 2.5, 3]}]})");
    GameObject* go = Instantiate(Resources::LoadTemplate("TestPrefabs/Typed"));
    ASSERT_TRUE(go);
    const char* expected[] = {
        "TestPrefabs/Typed: Typed.active: expected boolean, got number",
        "TestPrefabs/Typed: Typed.pos[0]: expected number, got string",
        "TestPrefabs/Typed: Typed.scale: expected array or object, got string",
        "TestPrefabs/Typed: Typed.rotation: expected number, got boolean",
        "TestPrefabs/Typed: Typed (TplTyped).count: expected integer, got 3.7",
        "TestPrefabs/Typed: Typed (TplTyped).speed: expected number, got boolean",
        "TestPrefabs/Typed: Typed (TplTyped).on: expected boolean, got string",
        "TestPrefabs/Typed: Typed (TplTyped).big: expected integer from",
        "TestPrefabs/Typed: Typed (TplTyped).tint: malformed colour \"#12345\"",
        "TestPrefabs/Typed: Typed (TplTyped).offset: expected at most 2 numbers, got 3",
        "TestPrefabs/Typed: Typed (TplTyped).anchor: unknown TextAnchor \"Centre\"",
        "TestPrefabs/Typed: Typed (TplTyped).steps[1]: expected integer, got 2.5",
    };
    // Exactly one entry per mistake, so a value that is read or reported twice fails here as well.
    for (const char* line : expected) EXPECT_EQ(CountLogged(line), 1) << line;
    EXPECT_TRUE(go->activeSelf());
    // One bad element makes the whole vector keep its default, unlike a list, which loses just
    // that element.
    EXPECT_EQ(go->transform()->anchoredPosition, (Vector2{0, 0}));
    EXPECT_EQ(go->transform()->localScale, (Vector3{1, 1, 1}));
    auto* t = go->GetComponent<TplTyped>();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->count, 7);
    EXPECT_EQ(t->speed, 1.5f);
    EXPECT_TRUE(t->on);
    EXPECT_EQ(t->big, 1);
    EXPECT_EQ(t->tint, Color::white());
    EXPECT_EQ(t->offset, (Vector2{1, 2}));
    EXPECT_EQ(t->anchor, ui::TextAnchor::MiddleCenter);
    EXPECT_EQ(t->steps, (std::vector<int>{1, 3})) << "a bad element costs only itself";

    // The same fields given right, names and numbers of enumerations alike.
    WriteResource("TestPrefabs/Typed.prefab", R"({"name": "Typed", "scale": 2, "components": [{"type": "TplTyped",
      "count": 4.0, "big": 9007199254740993, "tint": [1, 0, 0], "offset": {"y": 5}, "anchor": 8, "steps": null}]})");
    t = Instantiate(Resources::LoadTemplate("TestPrefabs/Typed"))->GetComponent<TplTyped>();
    EXPECT_EQ(t->count, 4);
    // This is 2 to the power of 53, plus 1, which a double cannot hold. It survives only if the
    // number is read as an integer throughout.
    EXPECT_EQ(t->big, 9007199254740993);
    // Three numbers leave alpha at 1.
    EXPECT_EQ(t->tint, Color(1, 0, 0, 1));
    // An object replaces the whole vector: the x it omits becomes 0, not the field's default of 1.
    EXPECT_EQ(t->offset, (Vector2{0, 5}));
    EXPECT_EQ(t->anchor, ui::TextAnchor::LowerRight);
    EXPECT_EQ(t->steps, std::vector<int>{1}) << "null leaves the field";
    // A single number scales x and y and leaves z at 1.
    EXPECT_EQ(t->transform()->localScale, (Vector3{2, 2, 1}));
}

TEST_F(TemplateTest, DerivedComponentsInheritRegisteredFields) {
    WriteResource("TestPrefabs/D.prefab",
                  R"({"name": "D", "components": [{"type": "TplDerived", "baseValue": 3, "ownValue": 4}]})");
    auto* d = Instantiate(Resources::LoadTemplate("TestPrefabs/D"))->GetComponent<TplDerived>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->baseValue, 3);
    EXPECT_EQ(d->ownValue, 4);
    EXPECT_STREQ(d->typeName(), "TplDerived");
}

// A name is refused if it starts with a slash, is empty, or contains a backslash or a segment that
// is empty, "." or "..". Even "a/../../b", which begins with an ordinary folder, is refused.
TEST_F(TemplateTest, ResourceNamesCannotLeaveTheResourceFolder) {
    for (const char* bad : {"../etc/passwd", "/etc/passwd", "a/../../b", "a//b", "", "a/./b", "a\\b"})
        EXPECT_FALSE(Resources::IsSafeName(bad)) << bad;
    EXPECT_TRUE(Resources::IsSafeName("Prefabs/UI/Window/Setting"));
    // Letters outside ASCII are allowed.
    EXPECT_TRUE(Resources::IsSafeName("Sounds/背景"));
    EXPECT_FALSE(Resources::LoadText("../CMakeLists"));
}

// Counts the runs of the hook registered below. It is global because the hook is a plain function
// without captures.
int loadHookRuns = 0;
void CountLoadHook() { ++loadHookRuns; }
ENGINE_RUN_AT_LOAD(CountLoadHook);

// Loads one scene directly and a second from an Update, then checks what survives, who is told and
// how often load hooks run.
TEST_F(TemplateTest, SceneLoadKeepsSurvivorsAndNotifies) {
    WriteResource("Scenes/TestOne.scene", R"({"roots": [
        {"name": "Canvas", "children": [{"name": "Title", "components": [{"type": "TplLabel", "text": "one"}]}]},
        {"name": "Manager", "components": [{"type": "TplPanel", "label": "Canvas/Title"}]}]})");
    WriteResource("Scenes/TestTwo.scene", R"({"roots": [{"name": "Other"}]})");
    std::vector<std::string> loaded;
    SceneManager::AddSceneLoaded([&](const std::string& n) { loaded.push_back(n); });
    // Makes the hooks due again, so the count does not depend on scenes that earlier tests loaded.
    LoadTimeHooks::ResetForTests();
    loadHookRuns = 0;
    // Called outside a frame, the load takes effect at once; the checks that follow find the new
    // objects without running a frame.
    SceneManager::LoadScene("TestOne");
    EXPECT_EQ(loadHookRuns, 1);
    auto* manager = FindObjectOfType<TplPanel>();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->seenInAwake, "one") << "scene references resolve from the roots";
    GameObject* keeper = GameObject::Create("Keeper");
    DontDestroyOnLoad(keeper);
    // Held across the next load to show that objects of the old scene are destroyed and references
    // to them read as null.
    Ref<GameObject> canvas = GameObject::Find("Canvas");
    // Requested inside a frame: happens at the end of it.
    struct Loader : Component {
        void Update() override {
            SceneManager::LoadScene("TestTwo");
            // Disables itself so that later frames do not request the scene again.
            set_enabled(false);
        }
    };
    // Sits on the surviving object, so the component that asks for the load is not destroyed by
    // it.
    keeper->AddComponent<Loader>();
    Frames(1);
    EXPECT_FALSE(canvas);
    EXPECT_TRUE(GameObject::Find("Keeper"));
    EXPECT_TRUE(GameObject::Find("Other"));
    // The listener was added before both loads and hears of each by its plain name, in order.
    EXPECT_EQ(loaded, (std::vector<std::string>{"TestOne", "TestTwo"}));
    EXPECT_EQ(loadHookRuns, 1) << "the load-time hook runs once";
    EXPECT_EQ(SceneManager::activeSceneName(), "TestTwo");
}

}  // namespace
