// The puzzle's pop-up windows. A window of type X is loaded from the
// template "Prefabs/UI/Window/" + X.
#pragma once

enum class WindowType : int {
    SettingWindow = 0,
    PassGiftBagWindow = 1,
    PassWindow = 2,
    ContinueWindow = 3,
    GainPropWindow = 4,
    RecordsWindow = 5,
};

inline const char* WindowTypeName(WindowType type) {
    switch (type) {
        case WindowType::SettingWindow: return "SettingWindow";
        case WindowType::PassGiftBagWindow: return "PassGiftBagWindow";
        case WindowType::PassWindow: return "PassWindow";
        case WindowType::ContinueWindow: return "ContinueWindow";
        case WindowType::GainPropWindow: return "GainPropWindow";
        case WindowType::RecordsWindow: return "RecordsWindow";
    }
    return "";
}
