/*
 * Writes the coin count and bounces the icon up to 1.2 and back in 0.2 s.
 */
#include "game/puzzle/CoinPanel.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

ENGINE_REGISTER_COMPONENT(CoinPanel, coinCount, coinImage, coin);

engine::Ref<CoinPanel> CoinPanel::instance;

// The first panel is the one the counters talk to.
void CoinPanel::Awake() {
    if (!instance) instance = this;
}

void CoinPanel::setCoinCount(int count) {
    if (coinCount) coinCount->text = engine::ToString(count);
    if (!coin) return;
    // Stops a bounce still running and starts again from scale 1, so quick changes do not add up.
    // SetTarget below is what lets this call find the sequence.
    engine::DOKill(coin.get());
    coin->localScale = {1, 1, 1};
    engine::DOTween::Sequence()
        .Append(engine::DOScale(coin.get(), engine::Vector3{1.2f, 1.2f, 1}, 0.1f))
        .Append(engine::DOScale(coin.get(), engine::Vector3{1, 1, 1}, 0.1f))
        .SetTarget(coin.get());
}
