/*
 * Runs one card of the bubble window through its life: Init fills it face up and not yet
 * clickable, Deal turns it over and flies it to its place, and TurnUp shows its face again. Taps
 * are handed to onTap unfiltered, so whoever sets onTap has to look at canClick and status.
 * Scaling one face to 0 before the other grows to 1 makes the turn.
 */
#include "game/rewards/overseas/BubbleItem.h"

#include "engine/ComponentRegistry.h"
#include "engine/tween/DOTween.h"
#include "game/rewards/overseas/Abroad2Manager.h"
#include "game/rewards/overseas/Abroad2Text.h"
#include "game/rewards/overseas/Abroad2Ui.h"

ENGINE_REGISTER_COMPONENT(BubbleItem, btn, icon, mask, num, mFront, mBack, mTime);

void BubbleItem::Awake() {
    if (btn) btn->onClick.AddListener([this] {
        if (onTap) onTap(this);
    });
}

void BubbleItem::Init(const BubbleModel& model) {
    Abroad2Manager* m = Abroad2Manager::Instance();
    id = model.id;
    type = model.type;
    status = model.status;
    amountNum = model.amount;
    if (icon)
        if (auto sprite = m->getBubbleIconInCountriesByLanguage(type)) icon->sprite = sprite;
    // Gold is counted in whole coins.
    abroad2::SetText(num.get(), type == 1 ? m->CurrencyText(amountNum) : abroad2::Whole(amountNum));
    if (mFront) mFront->localScale = {1, 1, 1};
    if (mBack) mBack->localScale = {0, 1, 1};
    abroad2::SetActive(mask.get(), false);
    canClick = false;
}

// Only 1 has an effect on the controls: another value is stored but neither enables the button
// again nor hides the mask.
void BubbleItem::SetStatus(int value) {
    status = value;
    if (status == 1) {
        abroad2::SetInteractable(btn.get(), false);
        abroad2::SetActive(mask.get(), true);
    }
}

void BubbleItem::Deal(engine::Vector3 middle, engine::Vector2 place, std::function<void()> dealt) {
    // A card in the middle of a turn, or without both faces, is not dealt: dealt is then never
    // called and canClick stays false.
    if (isActive || !mFront || !mBack) return;
    engine::Transform* t = transform();
    engine::Sequence s = engine::DOTween::Sequence().SetLink(this);
    s.AppendInterval(3 * mTime);
    s.Append(engine::DOScaleX(mFront.get(), 0, mTime));
    s.Append(engine::DOScaleX(mBack.get(), 1, mTime));
    s.Append(engine::DOMove(t, middle, mTime));
    s.Append(engine::DOAnchorPos(t, place, mTime));
    // Runs after 7 * mTime: a wait of three, then four moves of one each. Init hid the mask, so a
    // card taken earlier gets it back here.
    s.AppendCallback([this, dealt] {
        canClick = true;
        if (status == 1) abroad2::SetActive(mask.get(), true);
        if (dealt) dealt();
    });
}

void BubbleItem::TurnUp() { Turn(mBack.get(), mFront.get()); }

void BubbleItem::TurnDown() { Turn(mFront.get(), mBack.get()); }

void BubbleItem::Turn(engine::Transform* away, engine::Transform* up) {
    if (!away || !up) return;
    // Held until both halves of the turn are over, which keeps Deal from scaling the same faces
    // meanwhile.
    isActive = true;
    engine::Sequence s = engine::DOTween::Sequence().SetLink(this);
    s.Append(engine::DOScaleX(away, 0, mTime));
    s.Append(engine::DOScaleX(up, 1, mTime));
    s.AppendCallback([this] { isActive = false; });
}
