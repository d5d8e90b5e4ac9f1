/*
 * Holds what layout groups share: reading padding from JSON, choosing the children that take part,
 * and turning offsets into child rects. An offset from GetStartOffset already includes the leading
 * padding and can serve as the first `pos` for SetChildAlongAxis. Both measure from the top-left
 * corner with y growing downwards; the sign of y is flipped only when the child's position is
 * written.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/GameObject.h"
#include "engine/json/JsonMapping.h"
#include "engine/ui/LayoutElement.h"

namespace engine::ui {

bool ReadJson(const nlohmann::json& j, RectOffset& r, json::JsonReader& reader) {
    RectOffset out;
    int* sides[] = {&out.left, &out.right, &out.top, &out.bottom};
    static const char* const names[] = {"left", "right", "top", "bottom"};
    bool ok = true;
    if (j.is_array()) {
        if (j.size() != 4) return reader.Problem("expected [left, right, top, bottom]");
        for (std::size_t i = 0; i < 4; ++i) {
            auto scope = reader.Index(i);
            // Read stands before `ok`, so a bad side does not keep the later ones from being read.
            ok = json::Read(j[i], *sides[i], reader) && ok;
        }
    } else if (j.is_object()) {
        for (std::size_t i = 0; i < 4; ++i)
            if (auto it = j.find(names[i]); it != j.end()) {
                auto scope = reader.Member(names[i]);
                ok = json::Read(*it, *sides[i], reader) && ok;
            }
    } else {
        return reader.WrongType("array or object", j);
    }
    // After a failure the caller's padding keeps its old values.
    if (ok) r = out;
    return ok;
}

std::vector<Transform*> LayoutGroup::rectChildren() const {
    std::vector<Transform*> out;
    const Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        Transform* c = t->GetChild(i);
        GameObject* go = c->gameObject();
        if (!go->activeSelf() || go->destroying()) continue;
        bool ignore = false;
        // A disabled LayoutElement cannot take its object out of the layout.
        for (auto& comp : go->components())
            if (auto* le = dynamic_cast<LayoutElement*>(comp.get()); le && le->enabled() && le->ignoreLayout) ignore = true;
        if (!ignore) out.push_back(c);
    }
    return out;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    return axis == 0 ? AnchorX(childAlignment) : AnchorY(childAlignment);
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + float(axis == 0 ? padding.horizontal() : padding.vertical());
    float available = axis == 0 ? transform()->rectSize().x : transform()->rectSize().y;
    // Negative when the content is too large: 700 in 600 gives -100, and centred content then
    // starts 50 before the padding edge.
    float surplus = available - required;
    return float(axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(Transform* child, int axis, float pos, float size, float scale, bool setSize) {
    // With both anchors on one point, sizeDelta is the child's size itself.
    child->anchorMin = child->anchorMax = {0, 1};
    if (setSize) {
        if (axis == 0)
            child->sizeDelta.x = size;
        else
            child->sizeDelta.y = size;
    }
    // Positions refer to the pivot: pos 118, size 140, pivot 0.5 and scale 1 give 188. The size
    // counts here even when setSize is false.
    if (axis == 0)
        child->anchoredPosition.x = pos + size * child->pivot.x * scale;
    else
        child->anchoredPosition.y = -pos - size * (1 - child->pivot.y) * scale;
}

}  // namespace engine::ui
