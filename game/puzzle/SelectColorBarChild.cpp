#include "game/puzzle/SelectColorBarChild.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "game/puzzle/Cat.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/PropPanel.h"

ENGINE_REGISTER_COMPONENT(SelectColorBarChild, _rectTransform, _child, color_s);

void SelectColorBarChild::Init(Cat* cat) {
    if (!cat) return;
    engine::Transform* bar = _rectTransform ? _rectTransform.get() : transform();
    const int level = GameManager::IsInstantiated() ? GameManager::Instance()->level() : 1;
    const bool six = level >= 201;
    if (color_s) color_s->SetActive(six);
    const float W = PropPanel::IsInstantiated() && PropPanel::Instance()->Box
                        ? PropPanel::Instance()->Box->rectSize().x
                        : 0;
    const engine::Vector2 t = cat->transform()->anchoredPosition;
    const float b = t.x - 50;
    if (_child) {
        engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(_child.get());
        const float c = engine::ui::LayoutUtility::GetPreferredWidth(_child.get());
        if (b + c / 2 >= W) _child->anchoredPosition.x -= c / 2 + b - W;
        if (b - c / 2 <= 0) _child->anchoredPosition.x += -(b - c / 2);
        if (six) _child->anchoredPosition.x -= 50;
    }
    bar->anchoredPosition = {t.x, t.y + 30};
}
