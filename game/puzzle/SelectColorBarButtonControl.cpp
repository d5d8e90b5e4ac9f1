/*
 * Wires the Button on the same object so that a click applies colorId to the tile given to Init,
 * turns the prop UI back on and destroys the bar.
 */
#include "game/puzzle/SelectColorBarButtonControl.h"

#include "engine/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "game/puzzle/board/Cat.h"
#include "game/puzzle/GameManager.h"

ENGINE_REGISTER_COMPONENT(SelectColorBarButtonControl, colorId, thisRoot);

void SelectColorBarButtonControl::Init(Cat* cat) { _cat = cat; }

void SelectColorBarButtonControl::Awake() {
    _btn = gameObject()->GetComponent<engine::ui::Button>();
    if (!_btn) return;
    _btn->onClick.AddListener([this] {
        if (GameManager::IsInstantiated()) {
            GameManager* g = GameManager::Instance();
            g->ChangeStarColor(_cat.get(), colorId);
            g->SetPropUIEnabled(true);
        }
        // When thisRoot is unset, the topmost object above this button is destroyed instead.
        engine::Destroy(thisRoot ? thisRoot.get() : transform()->root()->gameObject());
    });
}
