// The coin display: the count and a short bounce of the icon whenever it
// changes.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

namespace engine::ui {
class Image;
class Text;
}

class CoinPanel : public engine::Component {
public:
    engine::Ref<engine::ui::Text> coinCount;
    engine::Ref<engine::ui::Image> coinImage;
    engine::Ref<engine::Transform> coin;

    // The panel of the scene, if any (never creates one).
    static CoinPanel* Find() { return instance.get(); }
    void setCoinCount(int count);

    void Awake() override;

private:
    static engine::Ref<CoinPanel> instance;
};
