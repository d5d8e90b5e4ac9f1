#include "game/frame/events/UIFEventAutoRelease.h"

#include "engine/ComponentRegistry.h"

namespace vesk::uiframework {

ENGINE_REGISTER_COMPONENT_AS("vesk.uiframework.UIFEventAutoRelease", UIFEventAutoRelease);

// A component that never woke gets no OnDestroy; its subscriptions still end.
UIFEventAutoRelease::~UIFEventAutoRelease() { RemoveAllListener(); }

void UIFEventAutoRelease::AutoRelease(std::shared_ptr<IRelease> release) {
    releaseIDList.push_back(std::move(release));
}

void UIFEventAutoRelease::RemoveAllListener() {
    for (size_t i = 0; i < releaseIDList.size(); ++i)
        if (releaseIDList[i]) releaseIDList[i]->Release();
}

void UIFEventAutoRelease::OnDestroy() { RemoveAllListener(); }

}  // namespace vesk::uiframework
