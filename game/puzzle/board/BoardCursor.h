// Keyboard play. The arrow keys move a cursor over the board's cells (it
// stops at the edges and may rest on an empty cell); Enter or Space taps
// the tile under it as a finger would; 1 to 4 press the four props; Enter
// answers the window on top with its default button. While the select-
// colour bar is open, Left and Right choose a colour and Enter or Space
// takes it. The cursor shows from the first arrow key until the next mouse
// click. Escape stays the back key (GameManager).
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class GameObject;
}
class GameManager;

class BoardCursor : public engine::Component {
public:
    static constexpr const char* kSprite = "Sprites1/cursor";

    int column = 0;
    int row = 9;  // starts on the bottom-left cell

    bool shown() const { return shown_; }
    // The cell under the cursor (column * 16 + row).
    int posId() const { return column * 16 + row; }
    // Index of the chosen button among the open bar's colours, or -1.
    int barChoice() const { return barChoice_; }
    engine::GameObject* view() const { return view_.get(); }

    void Update() override;
    // Off the board until the next arrow key (a new level starts bare).
    void Hide() { Show(false); }

private:
    void Show(bool on);
    void Place();
    void TapUnderCursor(GameManager* g);
    // Returns true when the keys went to the bar.
    bool BarKeys(engine::GameObject* bar);

    engine::Ref<engine::GameObject> view_;
    engine::Ref<engine::GameObject> bar_;  // the bar barChoice_ belongs to
    bool shown_ = false;
    int barChoice_ = -1;
};
