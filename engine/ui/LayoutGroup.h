// Base of the components that place their children: padding, child
// alignment and the layout sizes the group asks of its parent (computed
// from the children whenever they are asked for).
#pragma once
#include "engine/ui/LayoutRebuilder.h"
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/json/JsonReader.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextAnchor.h"

namespace engine {
class Transform;
}

namespace engine::ui {

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};
// [left, right, top, bottom] or {"left": .., ...} (absent members 0).
bool ReadJson(const nlohmann::json& j, RectOffset& r, json::JsonReader& reader);

class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    void OnEnable() override { LayoutRebuilder::InternalRegisterController(this); }
    void OnDisable() override { LayoutRebuilder::InternalUnregisterController(this); }
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The active children that take part (not ignoring layout).
    std::vector<Transform*> rectChildren() const;

protected:
    // Offset of content of `requiredSpaceWithoutPadding` along `axis` (0 x,
    // 1 y measured down from the top) inside this rect.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    // Places a child along one axis with top-left anchors, as layout does.
    static void SetChildAlongAxis(Transform* child, int axis, float pos, float size, float scale, bool setSize);
};

}  // namespace engine::ui
