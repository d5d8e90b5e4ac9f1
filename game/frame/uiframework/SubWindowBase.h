// The controller of a part of a window's view (a list row, a card), owned
// by its window. Made through Create, which runs the derived Init() once the
// object is whole:
//
//   items.push_back(SubWindowBase::Create<CoinCashItem>(rowView));
#pragma once
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/Ref.h"
#include "game/frame/uiframework/UISubCtrlBase.h"

namespace vesk::uiframework {

class SubWindowBase {
public:
    engine::Ref<UISubCtrlBase> mCtrlBase;

    explicit SubWindowBase(UISubCtrlBase* ctrl) : mCtrlBase(ctrl) {}
    virtual ~SubWindowBase() = default;
    SubWindowBase(const SubWindowBase&) = delete;
    SubWindowBase& operator=(const SubWindowBase&) = delete;

    virtual void Init() {}
    virtual void Dispose() {}

    template <class T, class... Args>
    static std::unique_ptr<T> Create(UISubCtrlBase* ctrl, Args&&... args) {
        static_assert(std::is_base_of_v<SubWindowBase, T>, "a sub-window derives from SubWindowBase");
        auto made = std::make_unique<T>(ctrl, std::forward<Args>(args)...);
        made->Init();
        return made;
    }
};

}  // namespace vesk::uiframework
