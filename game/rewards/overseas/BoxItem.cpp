/*
 * Draws a spin-count box from two facts, the spins made and whether it was claimed. init stores
 * the limit and the claimed flag before checkSelf derives the look, and presses go to onPress
 * without any check here.
 */
#include "game/rewards/overseas/BoxItem.h"

#include "engine/ComponentRegistry.h"
#include "engine/Text.h"
#include "game/rewards/overseas/Abroad2Text.h"
#include "game/rewards/overseas/Abroad2Ui.h"

ENGINE_REGISTER_COMPONENT(BoxItem, btn, cover, unImg, img, light, top, bottom, animObj, limitText, ColorAlpha);

void BoxItem::Awake() {
    abroad2::OnClick(btn.get(), [this] {
        if (onPress) onPress(this);
    });
}

void BoxItem::init(int drawCount, const BTurnTableExtra& extra) {
    limit = extra.id;
    isClicked = extra.state != 0;
    abroad2::SetText(limitText.get(), abroad2::Text("abroadSpins", {engine::ToString(limit)}));
    checkSelf(drawCount);
}

void BoxItem::checkSelf(int drawCount) {
    const bool open = claimable(drawCount);
    abroad2::SetInteractable(btn.get(), open);
    abroad2::SetActive(animObj.get(), open);
    abroad2::SetActive(light.get(), open);
    if (cover) cover->sprite = open ? img : unImg;
    // With a limit of 5, four spins give a locked box and five a claimable one; five with
    // isClicked set give a claimed one.
    const bool claimed = !open && drawCount >= limit;
    abroad2::SetActive(top.get(), !claimed);
    if (bottom) bottom->color = claimed ? engine::Color{1, 1, 1, ColorAlpha} : engine::Color{1, 1, 1, 1};
}
