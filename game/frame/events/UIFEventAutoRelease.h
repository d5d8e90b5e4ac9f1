// A component that owns event subscriptions and ends them when it is
// destroyed: hand it the handle Subscribe returned.
//
//   AutoRelease(SomeOwner::someEvent.Subscribe({this, &MyView::OnChange}));
//
// Subclasses that override OnDestroy call the base's.
#pragma once
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "game/frame/events/IRelease.h"

namespace vesk::uiframework {

class UIFEventAutoRelease : public engine::Component {
public:
    std::vector<std::shared_ptr<IRelease>> releaseIDList;

    ~UIFEventAutoRelease() override;

    void AutoRelease(std::shared_ptr<IRelease> release);
    // Releases every handle in list order; the list is kept.
    void RemoveAllListener();

    void OnDestroy() override;
};

}  // namespace vesk::uiframework
