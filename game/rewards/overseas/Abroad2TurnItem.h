// One area of the wheel: its picture, "RedWheel/" + the area's icon. The
// icon name comes from the server and names a resource, so only a short
// name of letters, digits, "_" and "-" is loaded; any other keeps the
// item's default picture (logged).
#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/net/messages/b/BTurntableModel.h"

class Abroad2TurnItem : public engine::Component {
public:
    engine::Ref<engine::ui::Image> icon;
    engine::ui::SpritePtr defaultIcon;  // shown for a name that does not load
    BTurntableModel model;

    void Init(const BTurntableModel& area);

    static constexpr size_t kMaxIconChars = 64;
    static bool IsIconName(const std::string& name);
};
