// On a UI text: shows the reward-table text of `textID` whenever it is
// enabled, with "XXX" replaced by the `XXX` setting, optionally upper-cased
// and tinted with a random colour of `colorRange`.
#pragma once
#include <string>

#include "engine/Component.h"
#include "game/i18n/detail/Gradient.h"

namespace vesk {

class LocalizedText : public engine::Component {
public:
    std::string textID;
    std::string XXX;  // placeholder value; empty: the text keeps its "XXX"
    bool capitalized = false;
    bool randomColor = false;
    i18n::Gradient colorRange;

    void UpdateText();

    void OnEnable() override { UpdateText(); }
};

}  // namespace vesk
