#include "game/frame/UIManager.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Text.h"

ENGINE_REGISTER_COMPONENT(UIManager);

void UIManager::ShowWindow(WindowType type, std::shared_ptr<UIEventData> data) {
    engine::Log::Info(engine::Concat("ShowWindow ", WindowTypeName(type)));
    requests.push_back({type, std::move(data), true});
}

void UIManager::HideWindow(WindowType type) {
    if (!IsShowing(type)) {
        engine::Log::Info(engine::Concat("没有Type", WindowTypeName(type)));
        return;
    }
    requests.push_back({type, nullptr, false});
}

bool UIManager::IsShowing(WindowType type) const {
    for (auto it = requests.rbegin(); it != requests.rend(); ++it)
        if (it->type == type) return it->show;
    return false;
}
