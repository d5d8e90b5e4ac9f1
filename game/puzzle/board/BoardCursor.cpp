/*
 * Turns key presses into the calls that pointer input makes on tiles and buttons. Update offers
 * the keys in a fixed order: the window on top, the open colour bar, then the arrows, the tap and
 * the props, and a window or bar that takes the keys ends the frame's handling. column and row are
 * shared by the tap and the drawing, while bar_ and barChoice_ follow the choice in the open bar.
 * The cursor image is created once, when a board box is first available, and then reused.
 */
#include "game/puzzle/board/BoardCursor.h"

#include <algorithm>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/frame/UIManager.h"
#include "game/puzzle/board/Cat.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/board/GamePanel.h"
#include "game/puzzle/PropPanel.h"
#include "game/puzzle/SelectColorBarButtonControl.h"
#include "game/puzzle/board/StarsShow.h"

ENGINE_REGISTER_COMPONENT(BoardCursor);

using engine::input::Input;
using engine::input::KeyCode;

namespace {

bool Down(KeyCode k) { return Input::GetKeyDown(k); }

std::vector<SelectColorBarButtonControl*> BarButtons(engine::GameObject* bar) {
    std::vector<SelectColorBarButtonControl*> buttons = bar->GetComponentsInChildren<SelectColorBarButtonControl>();
    // _btn is filled in Awake, so a control without a Button, or not yet awake, is dropped. The
    // choice index then runs over pressable buttons only.
    std::erase_if(buttons, [](SelectColorBarButtonControl* b) { return !b->_btn; });
    return buttons;
}

}  // namespace

void BoardCursor::Update() {
    // A click takes over from the keyboard.
    if (Input::GetMouseButtonDown(0) && shown_) Show(false);
    const bool left = Down(KeyCode::LeftArrow), right = Down(KeyCode::RightArrow), up = Down(KeyCode::UpArrow),
               down = Down(KeyCode::DownArrow), enter = Down(KeyCode::Return), space = Down(KeyCode::Space);
    // Keys 1 to 4 give 0 to 3, and -1 means none. If several go down in one frame, the highest
    // wins.
    int prop = -1;
    for (int i = 0; i < 4; ++i)
        if (Down(KeyCode(int(KeyCode::Alpha1) + i))) prop = i;
    // Leaves early on frames without a relevant key, which also spares them the object search
    // below.
    if (!(left || right || up || down || enter || space || prop >= 0)) return;
    if (!GameManager::IsInstantiated()) return;
    GameManager* g = GameManager::Instance();

    // A window on top takes Enter and keeps the other keys from the level
    // behind it.
    if (auto* ui = engine::FindObjectOfType<UIManager>()) {
        if (UIWindowBase* w = ui->TopWindow()) {
            if (enter)
                if (engine::ui::Button* b = w->DefaultButton()) b->Press();
            return;
        }
    }
    if (!g->isPlaying) return;

    // BarKeys returns false only for a bar without pressable buttons; the keys then go on to the
    // board.
    if (engine::GameObject* bar = g->SelectColorBar(); bar && BarKeys(bar)) return;

    if (left || right || up || down) {
        // While hidden, an arrow only reveals the cursor where it was last. After that, opposite
        // keys cancel out and the edges hold: Right in column 9 gives 10, clamped back to 9.
        if (shown_) {
            column = std::clamp(column + (right ? 1 : 0) - (left ? 1 : 0), 0, 9);
            row = std::clamp(row + (down ? 1 : 0) - (up ? 1 : 0), 0, 9);
        }
        Show(true);
    }
    if ((enter || space) && shown_) {
        // The same key press cannot also take a colour. BarKeys does not know the new bar yet, so
        // it selects index 0 and skips its key handling.
        TapUnderCursor(g);
        // A colour bar opened by the key starts on its first colour.
        if (engine::GameObject* bar = g->SelectColorBar()) BarKeys(bar);
    }
    if (prop >= 0 && g->propPanl) {
        PropPanel* hud = g->propPanl.get();
        // The order ties the buttons to the keys: 1 random, 2 selectColor, 3 popOne, 4 coinAdd.
        engine::Ref<engine::ui::Button> buttons[4] = {hud->random, hud->selectColor, hud->popOne, hud->coinAdd};
        // Press() does nothing while the button is inert, as a click would.
        if (buttons[prop] && buttons[prop]->gameObject()->activeInHierarchy()) buttons[prop]->Press();
    }
}

void BoardCursor::TapUnderCursor(GameManager* g) {
    StarsShow* board = g->starsShow.get();
    Cat* tile = board ? board->TileAt(posId()) : nullptr;
    // An empty cell ends here, and so does a tile that is inactive or reports another cell than
    // the one under the cursor.
    if (!tile || tile->posId != posId() || !tile->gameObject()->activeInHierarchy()) return;
    // The finger's path: down (its click sound), then up (the tap).
    engine::input::PointerEventData e;
    tile->OnPointerDown(e);
    tile->OnPointerUp(e);
}

bool BoardCursor::BarKeys(engine::GameObject* bar) {
    std::vector<SelectColorBarButtonControl*> buttons = BarButtons(bar);
    if (buttons.empty()) return false;
    // bar_ tells a newly opened bar from the one being navigated, so an old index does not carry
    // over.
    if (bar_.get() != bar) {
        bar_ = bar;
        barChoice_ = 0;
    } else {
        const bool left = Down(KeyCode::LeftArrow), right = Down(KeyCode::RightArrow);
        if (Down(KeyCode::Return) || Down(KeyCode::Space)) {
            // Clamped again because the list is rebuilt on each call and may be shorter than when
            // the index was set.
            SelectColorBarButtonControl* chosen = buttons[std::clamp(barChoice_, 0, int(buttons.size()) - 1)];
            // The choice is cleared before Press(), since the click handler destroys the bar this
            // button belongs to.
            barChoice_ = -1;
            bar_.reset();
            chosen->_btn->Press();
            return true;
        }
        // With five buttons, Right at index 4 gives 5 and is clamped back to 4.
        barChoice_ = std::clamp(barChoice_ + (right ? 1 : 0) - (left ? 1 : 0), 0, int(buttons.size()) - 1);
    }
    // All scales are rewritten, so the button chosen before shrinks back to 1.
    for (int i = 0; i < int(buttons.size()); ++i) {
        const float s = i == barChoice_ ? 1.25f : 1.0f;
        buttons[i]->transform()->localScale = {s, s, 1};
    }
    return true;
}

// Hiding keeps the view and the cell, so the next arrow key brings the cursor back in the same
// place.
void BoardCursor::Show(bool on) {
    shown_ = on;
    if (on) Place();
    else if (view_) view_->SetActive(false);
}

void BoardCursor::Place() {
    GamePanel* panel = GamePanel::IsInstantiated() ? GamePanel::Instance() : nullptr;
    engine::Transform* box = panel ? panel->gameBox.get() : nullptr;
    // Without a board box nothing is placed; the next arrow key tries again.
    if (!box) return;
    if (!view_) {
        engine::GameObject* go = engine::GameObject::Create("BoardCursor", box);
        auto* image = go->AddComponent<engine::ui::Image>();
        image->sprite = engine::ui::Sprite::Load(kSprite);
        // The image lies over the tiles, so it must let pointer hits through to them.
        image->raycastTarget = false;
        engine::Transform* t = go->transform();
        // Laid out like a tile (anchored at the box's corner, centred on
        // its cell), a little larger so it frames the tile.
        t->anchorMin = t->anchorMax = {0, 0};
        t->pivot = {0.5f, 0.5f};
        t->sizeDelta = {124, 124};
        view_ = go;
    }
    view_->SetActive(true);
    // Over the tiles, including any placed since.
    view_->transform()->SetAsLastSibling();
    GameManager* g = GameManager::IsInstantiated() ? GameManager::Instance() : nullptr;
    // Row 0 is at the top while y grows upwards, hence 9 - row below. The cell in column 0, row 9
    // lands exactly on offset, and row 8 lies one kPitch higher.
    const engine::Vector2 offset = g && g->starsShow ? g->starsShow->offset : engine::Vector2{57, 57};
    // Where the presenter places the tile of this cell.
    view_->transform()->anchoredPosition = {float(column) * StarsShow::kPitch + offset.x,
                                            float(9 - row) * StarsShow::kPitch + offset.y};
}
