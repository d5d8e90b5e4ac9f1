// A box along the turn table's spin-count bar: claimable once the spins
// made reach its `limit` (the box's id) and it is not claimed; pressed, it
// asks what it holds ("/b/receive/reward" ShowExtra, no video), whose reply
// offers it in the money claim window. A claimed box shows open and faded.
#pragma once
#include <functional>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/net/messages/b/BTurnTableExtra.h"

class BoxItem : public engine::Component {
public:
    int limit = 0;  // spins needed
    bool isClicked = false;  // claimed
    engine::Ref<engine::ui::Button> btn;
    engine::Ref<engine::ui::Image> cover;
    engine::ui::SpritePtr unImg;  // locked or claimed
    engine::ui::SpritePtr img;    // claimable
    engine::Ref<engine::GameObject> light;
    engine::Ref<engine::GameObject> top;
    engine::Ref<engine::ui::Image> bottom;
    engine::Ref<engine::GameObject> animObj;  // the claimable mark
    engine::Ref<engine::ui::Text> limitText;
    float ColorAlpha = 0.7f;

    // The window's press (the box asks through it, one request at a time).
    std::function<void(BoxItem*)> onPress;

    void Awake() override;
    void init(int drawCount, const BTurnTableExtra& extra);
    void checkSelf(int drawCount);
    bool claimable(int drawCount) const { return !isClicked && drawCount >= limit; }
};
