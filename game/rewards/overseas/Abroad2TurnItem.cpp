/*
 * Fills one place of the wheel from its area's data. Init keeps the area whatever its icon is,
 * then lets IsIconName decide whether the name may become part of a resource path.
 */
#include "game/rewards/overseas/Abroad2TurnItem.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Text.h"

ENGINE_REGISTER_COMPONENT(Abroad2TurnItem, icon, defaultIcon);

bool Abroad2TurnItem::IsIconName(const std::string& name) {
    if (name.empty() || name.size() > kMaxIconChars) return false;
    // Ranges are spelled out so the locale has no say; "." and "/" fail, so "../../x" is never
    // joined to the path.
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

void Abroad2TurnItem::Init(const BTurntableModel& area) {
    model = area;
    if (!icon) return;
    engine::ui::SpritePtr sprite;
    if (IsIconName(area.icon)) {
        sprite = engine::ui::Sprite::Load("RedWheel/" + area.icon);
        if (!sprite) engine::Log::Error(engine::Concat("Abroad2TurnItem: no picture \"RedWheel/", area.icon, "\""));
    } else {
        engine::Log::Error(engine::Concat("Abroad2TurnItem: area ", area.id, " has an icon that is no picture name (",
                                          area.icon.size(), " bytes)"));
    }
    icon->sprite = sprite ? sprite : defaultIcon;
}
