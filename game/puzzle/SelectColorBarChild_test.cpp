/*
 * Opens the colour bar over tiles at both edges and in the middle of a full bottom row, on levels
 * 5 and 201, and compares the row of buttons with the box and the tile in world coordinates. Each
 * case then clicks the highest active colour and checks the tile, the prop button and the bar's
 * removal. A case ends with its bar gone, so the next lookup by name finds its own.
 */
#include "game/puzzle/SelectColorBarChild.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/input/TestInput.h"
#include "engine/render/FrameRenderer.h"
#include "engine/ui/Button.h"
#include "game/puzzle/board/Cat.h"
#include "game/puzzle/PropPanel.h"
#include "game/puzzle/SelectColorBarButtonControl.h"
#include "tests/support/PuzzleTest.h"

using engine::input::TestInput;

namespace {

class SelectColorBarTest : public testsupport::PuzzleTest {
protected:
    // World x of a rect's left and right edges.
    static std::pair<float, float> Edges(engine::Transform* t) {
        // TransformPoint applies position, scale and pivot, so rects under different parents can
        // be compared by their edges.
        const engine::Vector2 min = t->rectMin(), size = t->rectSize();
        return {t->TransformPoint({min.x, 0, 0}).x, t->TransformPoint({min.x + size.x, 0, 0}).x};
    }
};

// Wherever the tile is, the row of colours stays inside the box and still
// spans the tile it recolours; six colours from level 201 on.
TEST_F(SelectColorBarTest, RowStaysInsideTheBoxOverItsTile) {
    // Columns 0 and 9 press the row against the left and right edge; 4 and 5 leave it room. Level
    // 201 is the first with six colours, so it tests the boundary itself.
    struct {
        int column, level;
    } cases[] = {{0, 5}, {9, 5}, {4, 5}, {0, 201}, {9, 201}, {5, 201}};
    LoadMain();
    for (auto c : cases) {
        SCOPED_TRACE(engine::Concat("column ", c.column, " level ", c.level));
        GameManager* g = game();
        auto show = SetBoard({"0123401234"}, c.level);
        // The prop is started before the tap, so that the tap opens the bar for this tile.
        g->PropSelectColor();
        Cat* tile = show->TileAt(P(c.column, 9));
        g->MouseDownStarHandler(tile->gameObject());
        engine::GameObject* bar = engine::GameObject::Find("SelectColorBar(Clone)");
        ASSERT_TRUE(bar);
        auto* child = bar->GetComponent<SelectColorBarChild>();
        ASSERT_TRUE(child && child->_child);

        std::set<int> colours;
        // The sixth button is switched off below level 201, not removed, so only active buttons
        // count as colours on offer.
        for (auto* b : bar->GetComponentsInChildren<SelectColorBarButtonControl>())
            if (b->gameObject()->activeInHierarchy()) colours.insert(b->colorId);
        EXPECT_EQ(colours, (c.level >= 201 ? std::set<int>{0, 1, 2, 3, 4, 5} : std::set<int>{0, 1, 2, 3, 4}));

        const auto [rowLeft, rowRight] = Edges(child->_child.get());
        const auto [boxLeft, boxRight] = Edges(PropPanel::Instance()->Box.get());
        const float tileX = tile->transform()->position().x;
        // The 0.01 margin absorbs float rounding, since a row pushed back to the edge lies exactly
        // on it.
        EXPECT_GE(rowLeft, boxLeft - 0.01f);
        EXPECT_LE(rowRight, boxRight + 0.01f);
        EXPECT_LT(rowLeft, tileX);
        EXPECT_GT(rowRight, tileX);
        engine::Transform* row = child->_child.get();
        const float rowBottom = row->TransformPoint({0, row->rectMin().y, 0}).y;
        EXPECT_GE(rowBottom, tile->transform()->position().y) << "the tile stays in view";
        if (const char* dir = std::getenv("MORVELITH_SHOT_DIR")) {
            auto out = engine::render::FrameRenderer::CreateOffscreen(540, 960);
            out->Render();
            out->SavePng(engine::Concat(dir, "/SelectColorBar_", c.column, "_", c.level, ".png"));
        }

        // The last colour: the tile takes it, the props come back, the bar goes.
        const int last = *colours.rbegin();
        // The set is sorted, so last is the highest active id: 4 on level 5 and 5 on level 201.
        for (auto* b : bar->GetComponentsInChildren<SelectColorBarButtonControl>())
            if (b->colorId == last) {
                ASSERT_TRUE(TestInput::Click(b->gameObject()));
            }
        EXPECT_EQ(tile->color, last);
        EXPECT_TRUE(PropPanel::Instance()->selectColor->interactable);
        // One frame runs first so that the destroyed bar has left the scene before the lookup.
        Frames(1);
        EXPECT_FALSE(engine::GameObject::Find("SelectColorBar(Clone)"));
    }
}

}  // namespace
