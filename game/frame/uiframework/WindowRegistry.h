// The reward windows the framework can open, one entry per window class:
// its name (the name of its view template under "UI/") and how to make one.
// A window class registers once, at namespace scope in its source file:
//
//   UIFRAMEWORK_REGISTER_WINDOW(Abroad2CashWindow);
//
// The factory passes the opening parameter to a constructor taking
// WindowParam when the window has one (and a parameter was given, or it has
// no parameterless constructor), else uses the parameterless one.
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "engine/detail/ForEach.h"
#include "game/frame/uiframework/UIOpenWindowParameterBase.h"

namespace vesk::uiframework {

class WindowBase;

class WindowRegistry {
public:
    using Factory = std::shared_ptr<WindowBase> (*)(const WindowParam& param);
    struct Entry {
        std::string name;
        std::type_index type;
        const std::type_info* info;
        Factory make;
    };

    template <class T>
    static bool Add(const char* name) {
        static_assert(std::is_base_of_v<WindowBase, T>, "a window class derives from WindowBase");
        return AddEntry(name, typeid(T), &Make<T>);
    }

    // Null when the class or name was never registered.
    static const Entry* Find(std::type_index type);
    static const Entry* Find(const std::string& name);

private:
    static bool AddEntry(const char* name, const std::type_info& type, Factory make);

    template <class T>
    static std::shared_ptr<WindowBase> Make(const WindowParam& param) {
        constexpr bool withParam = std::is_constructible_v<T, WindowParam>;
        constexpr bool plain = std::is_default_constructible_v<T>;
        static_assert(withParam || plain,
                      "a window needs a parameterless constructor or one taking its opening parameter");
        if constexpr (withParam && plain)
            return param ? std::shared_ptr<WindowBase>(std::make_shared<T>(param)) : std::make_shared<T>();
        else if constexpr (withParam)
            return std::make_shared<T>(param);
        else
            return std::make_shared<T>();
    }
};

}  // namespace vesk::uiframework

#define UIFRAMEWORK_REGISTER_WINDOW_AS(Name, Type) \
    static const bool ENGINE_PP_CAT(uiframework_window_registered_, __COUNTER__) = \
        ::vesk::uiframework::WindowRegistry::Add<Type>(Name)
#define UIFRAMEWORK_REGISTER_WINDOW(Type) UIFRAMEWORK_REGISTER_WINDOW_AS(#Type, Type)
