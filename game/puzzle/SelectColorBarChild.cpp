#include "game/puzzle/SelectColorBarChild.h"

#include "engine/ComponentRegistry.h"
#include "engine/ui/ContentSizeFitter.h"
#include "game/frame/SizeCheck.h"
#include "game/puzzle/board/Cat.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/PropPanel.h"

ENGINE_REGISTER_COMPONENT(SelectColorBarChild, _rectTransform, _child, color_s, csf);

namespace {

// The bar lives in the HUD while tile positions are relative to the tile
// layer: the box is laid over the tile layer so both measure alike, however
// the screen fit moved or scaled the board.
void LayBoxOver(engine::Transform* box, engine::Transform* tiles) {
    if (!box || !tiles || !box->parent()) return;
    const engine::Vector3 world = tiles->lossyScale();
    const engine::Vector3 parent = box->parent()->lossyScale();
    if (parent.x == 0 || parent.y == 0) return;
    box->anchorMin = box->anchorMax = {0.5f, 0.5f};
    box->pivot = tiles->pivot;
    box->sizeDelta = tiles->rectSize();
    box->localScale = {world.x / parent.x, world.y / parent.y, 1};
    box->localEulerAngles = {};
    box->setPosition(tiles->position());
}

}  // namespace

void SelectColorBarChild::Init(Cat* cat) {
    if (!cat) return;
    engine::Transform* bar = _rectTransform ? _rectTransform.get() : transform();
    const int level = GameManager::IsInstantiated() ? GameManager::Instance()->level() : 1;
    const bool six = level >= 201;
    if (color_s) color_s->SetActive(six);

    engine::Transform* box = PropPanel::IsInstantiated() ? PropPanel::Instance()->Box.get() : nullptr;
    LayBoxOver(box, cat->transform()->parent());
    const float W = box ? box->rectSize().x : 0;
    const engine::Vector2 t = cat->transform()->anchoredPosition;
    const float b = t.x - 50;

    if (_child) {
        // The row is centred on b (the template offsets it by -50 from the
        // bar). The six-colour row starts 50 further left, and only then is
        // it pushed back inside the box, so no colour hangs off either edge.
        const float c = csf ? SizeCheck::GetContentSizeFitterPreferredSize(_child.get(), csf.get()).x
                            : _child->rectSize().x;
        float centre = b;
        if (six) centre -= 50;
        if (centre + c / 2 >= W) centre -= c / 2 + centre - W;
        if (centre - c / 2 <= 0) centre += -(centre - c / 2);
        _child->anchoredPosition.x += centre - b;
    }
    bar->anchoredPosition = {t.x, t.y + 30};
}
