/*
 * Builds small rows and lists and compares their rects with sums worked out by hand. The fixture
 * holds a canvas with one horizontal row, and its helpers add children sized either by a
 * LayoutElement or by their own label. Three tests force a rebuild and read the rects at once,
 * while the last runs frames to see when the engine leaves a layout alone. Expected positions are
 * those of a child's centre, so half its size is added to its near edge.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutUtility.h"
#include "tests/support/UiTestSupport.h"

namespace engine::ui {
namespace {

class LayoutTest : public testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas("Canvas");
        row = GameObject::Create("Row", canvas->transform());
        group = row->AddComponent<HorizontalLayoutGroup>();
        // The order is left, right, top, bottom; left and right differ so that swapping them would
        // change the expected positions.
        group->padding = {10, 20, 5, 5};
        group->spacing = 8;
        // With forced expansion the children would share the spare width instead of keeping their
        // preferred sizes.
        group->childForceExpandWidth = false;
        group->childForceExpandHeight = false;
    }
    // A button whose width is set by its own label (fitter), as the game's
    // button rows are built.
    GameObject* LabelledButton(const std::string& name, const std::string& label) {
        GameObject* b = GameObject::Create(name, row->transform());
        b->AddComponent<Image>();
        b->AddComponent<Button>();
        // The button is a layout group itself, so the row learns its width from it: 12 + label +
        // 12. That also makes it part of the row's chain, and one rebuild of the row reaches the
        // label.
        auto* h = b->AddComponent<HorizontalLayoutGroup>();
        h->padding = {12, 12, 0, 0};
        h->childForceExpandWidth = false;
        GameObject* t = GameObject::Create("Text", b->transform());
        auto* text = t->AddComponent<Text>();
        text->text = label;
        text->fontSize = 30;
        return b;
    }
    GameObject* FixedButton(const std::string& name, float w, float h) {
        GameObject* b = GameObject::Create(name, row->transform());
        b->AddComponent<Image>();
        b->AddComponent<Button>();
        // Only the preferred sizes are set; min and flexible stay at -1, which leaves them to
        // other components or to the fallback of 0.
        auto* le = b->AddComponent<LayoutElement>();
        le->preferredWidth = w;
        le->preferredHeight = h;
        return b;
    }
    GameObject* canvas = nullptr;
    GameObject* row = nullptr;
    HorizontalLayoutGroup* group = nullptr;
};

TEST_F(LayoutTest, PreferredWidthOfARowOfButtons) {
    // The width starts at 0, so the width checked later must come from the fitter. The height of
    // 90 is exactly 5 + 80 + 5, which leaves no vertical surplus.
    row->transform()->sizeDelta = {0, 90};
    FixedButton("A", 100, 60);
    FixedButton("B", 140, 80);
    // At 500 wide, a child counted by mistake would break the sum clearly.
    GameObject* hidden = FixedButton("Hidden", 500, 10);
    hidden->SetActive(false);
    GameObject* ignored = FixedButton("Ignored", 500, 10);
    ignored->GetComponent<LayoutElement>()->ignoreLayout = true;
    GameObject* c = LabelledButton("C", "Shop");
    // Asked from the text itself, because the width depends on the font.
    float label = c->transform()->GetChild(0)->gameObject()->GetComponent<Text>()->preferredWidth();
    ASSERT_GT(label, 30.0f);

    // padding 10 + 20, two spacings of 8; hidden and ignored children take no room
    float expected = 10 + 100 + 8 + 140 + 8 + (12 + label + 12) + 20;
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(row->transform()), expected);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(row->transform()), 5 + 80 + 5);

    // The fitter sets the row's own width and the group places children inside it, so the
    // rebuilder runs controllers of their own rect first.
    auto* fitter = row->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    LayoutRebuilder::ForceRebuildLayoutImmediate(row->transform());
    EXPECT_FLOAT_EQ(row->transform()->rectSize().x, expected);

    // Children are placed left to right from the padding, top-aligned.
    Transform* a = row->transform()->Find("A");
    Transform* b = row->transform()->Find("B");
    EXPECT_FLOAT_EQ(a->rectSize().x, 100);
    EXPECT_FLOAT_EQ(a->anchoredPosition.x, 10 + 50);
    // B begins at 118, after the padding, A and one spacing, and half of its 140 puts the centre
    // at 188.
    EXPECT_FLOAT_EQ(b->anchoredPosition.x, 10 + 100 + 8 + 70);
    EXPECT_FLOAT_EQ(b->anchoredPosition.y, -(5 + 40));

    // A longer label makes the row wider at the next rebuild.
    c->transform()->GetChild(0)->gameObject()->GetComponent<Text>()->text = "Shop and more";
    LayoutRebuilder::ForceRebuildLayoutImmediate(row->transform());
    // The exact growth depends on the font, so only a clear margin is checked.
    EXPECT_GT(row->transform()->rectSize().x, expected + 40);
}

TEST_F(LayoutTest, SurplusGoesToFlexibleChildrenOrToTheAlignment) {
    row->transform()->sizeDelta = {600, 100};
    group->padding = {};
    group->spacing = 0;
    FixedButton("A", 100, 50);
    FixedButton("B", 100, 50);
    group->childAlignment = TextAnchor::MiddleCenter;
    LayoutRebuilder::ForceRebuildLayoutImmediate(row->transform());
    // No flexible child: the pair is centred (600 - 200) / 2 = 200 in.
    EXPECT_FLOAT_EQ(row->transform()->Find("A")->anchoredPosition.x, 200 + 50);
    // Of 100 in height the child uses 50, so it starts 25 down and its centre lies at 50, negative
    // because y points up.
    EXPECT_FLOAT_EQ(row->transform()->Find("A")->anchoredPosition.y, -50);

    group->childForceExpandWidth = true;  // both flexible 1: 200 surplus each
    LayoutRebuilder::ForceRebuildLayoutImmediate(row->transform());
    EXPECT_FLOAT_EQ(row->transform()->Find("A")->rectSize().x, 300);
    EXPECT_FLOAT_EQ(row->transform()->Find("B")->anchoredPosition.x, 300 + 150);
}

TEST_F(LayoutTest, VerticalListGrowsWithItsRows) {
    GameObject* list = GameObject::Create("List", canvas->transform());
    // Starts with no height, so all of it has to come from the fitter.
    list->transform()->sizeDelta = {500, 0};
    auto* v = list->AddComponent<VerticalLayoutGroup>();
    v->spacing = 10;
    v->childForceExpandHeight = false;
    list->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 3; ++i) {
        GameObject* r = GameObject::Create("Row" + std::to_string(i), list->transform());
        r->AddComponent<LayoutElement>()->preferredHeight = 120;
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(list->transform());
    EXPECT_FLOAT_EQ(list->transform()->rectSize().y, 3 * 120 + 2 * 10);
    // Each row above takes 120 + 10, so Row2 starts at 260 and its centre is 60 further down.
    EXPECT_FLOAT_EQ(list->transform()->Find("Row2")->anchoredPosition.y, -(2 * 130 + 60));
    EXPECT_FLOAT_EQ(list->transform()->Find("Row1")->rectSize().x, 500);  // controls and expands width
}

TEST_F(LayoutTest, TheEngineRebuildsOnlyWhenInputsChange) {
    row->transform()->sizeDelta = {600, 100};
    FixedButton("A", 100, 50);
    FixedButton("B", 100, 50);
    // The first frame places the children and stores the signature that later frames compare with.
    Frames(1);
    Transform* b = row->transform()->Find("B");
    float placed = b->anchoredPosition.x;
    // A tween (or code) moving a laid-out child keeps its position ...
    b->anchoredPosition.x += 37;
    Frames(2);
    EXPECT_FLOAT_EQ(b->anchoredPosition.x, placed + 37);
    // ... until the layout has a reason to run again.
    row->transform()->Find("A")->gameObject()->SetActive(false);
    Frames(1);
    // Hiding A changes the signature. B takes the first slot after the left padding, and the added
    // 37 is lost.
    EXPECT_FLOAT_EQ(b->anchoredPosition.x, 10 + 50);
}

}  // namespace
}  // namespace engine::ui
