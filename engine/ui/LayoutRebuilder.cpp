#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/detail/Hash.h"

namespace engine::ui {

namespace {

void Controllers(const GameObject* go, std::vector<ILayoutController*>& out) {
    out.clear();
    for (auto& c : go->components()) {
        auto* lc = dynamic_cast<ILayoutController*>(c.get());
        if (lc && c->enabled() && !c->destroying()) out.push_back(lc);
    }
}

bool HasControllers(const GameObject* go) {
    for (auto& c : go->components())
        if (dynamic_cast<ILayoutController*>(c.get()) && c->enabled() && !c->destroying()) return true;
    return false;
}

void Control(Transform* rect, int axis) {
    GameObject* go = rect->gameObject();
    if (!go->activeSelf() || go->destroying()) return;
    std::vector<ILayoutController*> list;
    Controllers(go, list);
    // Only chains of controlled rects are walked: a rect without
    // controllers ends the chain; controllers below it form their own roots.
    if (list.empty()) return;
    for (auto* c : list)
        if (c->ControlsOwnRect()) axis == 0 ? c->SetLayoutHorizontal() : c->SetLayoutVertical();
    for (auto* c : list)
        if (!c->ControlsOwnRect()) axis == 0 ? c->SetLayoutHorizontal() : c->SetLayoutVertical();
    for (int i = 0; i < rect->childCount(); ++i) Control(rect->GetChild(i), axis);
}

void HashRect(unsigned long long& h, const Transform* t) {
    detail::HashMix(h, t->gameObject()->activeSelf(), t->sizeDelta, t->anchorMin, t->anchorMax, t->pivot,
                    t->localScale);
    for (int axis = 0; axis < 2; ++axis)
        detail::HashMix(h, LayoutUtility::GetMinSize(t, axis), LayoutUtility::GetPreferredSize(t, axis),
                        LayoutUtility::GetFlexibleSize(t, axis));
}

// Everything the chain's controllers read: their settings, their own rects
// and the layout sizes of their children (not positions).
void Signature(const Transform* rect, unsigned long long& h) {
    const GameObject* go = rect->gameObject();
    std::vector<ILayoutController*> list;
    Controllers(go, list);
    if (list.empty()) return;
    for (auto* c : list) c->HashSettings(h);
    HashRect(h, rect);
    detail::HashMix(h, rect->rectSize(), rect->childCount());
    for (int i = 0; i < rect->childCount(); ++i) {
        const Transform* child = rect->GetChild(i);
        HashRect(h, child);
        if (child->gameObject()->activeSelf()) Signature(child, h);
    }
}

// Last signature per layout root, kept on the root's first controller.
struct Memo {
    std::vector<std::pair<std::weak_ptr<engine::detail::Handle>, unsigned long long>> entries;
    unsigned long long* Find(const Object* o) {
        for (auto& e : entries)
            if (auto p = e.first.lock(); p && p->object == o) return &e.second;
        return nullptr;
    }
    void Sweep() {
        std::erase_if(entries, [](auto& e) { return !Alive(e.first); });
    }
};
Memo& M() {
    static Memo* m = new Memo();
    return *m;
}

void RebuildIfChanged(Transform* rect) {
    unsigned long long before = 1469598103934665603ull;
    Signature(rect, before);
    unsigned long long* last = M().Find(rect);
    if (last && *last == before) return;
    LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    unsigned long long after = 1469598103934665603ull;
    Signature(rect, after);
    if (last)
        *last = after;
    else
        M().entries.push_back({rect->handle(), after});
}

// Enabled layout controllers on active objects: the per-frame pass visits
// these instead of walking every canvas tree.
std::vector<Component*>& LiveControllers() {
    static std::vector<Component*> live;
    return live;
}

int Depth(const Transform* t) {
    int d = 0;
    for (; t; t = t->parent()) ++d;
    return d;
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(Transform* rect) {
    if (!rect) return;
    Control(rect, 0);
    Control(rect, 1);
}

void LayoutRebuilder::AutoRebuild(Transform* root) {
    if (!root) return;
    static int sweep = 0;
    if (++sweep % 256 == 0) M().Sweep();
    // Layout roots: controlled rects whose parent has no controller (a
    // controlled parent runs them as part of its chain), parents first.
    static std::vector<Transform*> roots;
    roots.clear();
    for (Component* c : LiveControllers()) {
        Transform* t = c->transform();
        if (!t->IsChildOf(root)) continue;
        Transform* p = t->parent();
        if (p && HasControllers(p->gameObject())) continue;
        if (std::find(roots.begin(), roots.end(), t) == roots.end()) roots.push_back(t);
    }
    std::stable_sort(roots.begin(), roots.end(), [](Transform* a, Transform* b) { return Depth(a) < Depth(b); });
    for (size_t i = 0; i < roots.size(); ++i) RebuildIfChanged(roots[i]);
    roots.clear();
}

void LayoutRebuilder::InternalRegisterController(Component* c) { LiveControllers().push_back(c); }

void LayoutRebuilder::InternalUnregisterController(Component* c) { std::erase(LiveControllers(), c); }

}  // namespace engine::ui
