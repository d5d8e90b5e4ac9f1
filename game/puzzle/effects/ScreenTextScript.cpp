/*
 * Awake puts the banner 50 units below home with its text transparent, Start raises it home, and
 * Leave follows when that move completes. Place has to come before Start, which reads pos as the
 * target of the first move.
 */
#include "game/puzzle/effects/ScreenTextScript.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/Text.h"
#include "game/i18n/Localization.h"
#include "game/puzzle/windows/GainPropData.h"

ENGINE_REGISTER_COMPONENT(ScreenTextScript, rectTransform, txt);

namespace {
constexpr float kRise = 50;
constexpr float kMove = 0.5f;
constexpr float kStay = 2;
}  // namespace

void ScreenTextScript::Init(PrefsType type) {
    const PropInfo* info = FindPropInfo(type);
    // A type without prop info gives an empty banner.
    Init(info ? Localization::Instance()->GetLable(info->labelKey, 0) : std::string());
}

void ScreenTextScript::Init(const std::string& text) {
    if (txt) txt->text = text;
}

void ScreenTextScript::Place(engine::Vector2 home) {
    pos = home;
    // Repeats the offset from Awake for the new home: a home at y 300 starts at 250.
    if (rectTransform) rectTransform->anchoredPosition = pos - engine::Vector2{0, kRise};
}

void ScreenTextScript::Awake() {
    gameObject()->SetActive(true);
    if (!rectTransform) rectTransform = transform();
    if (!txt) txt = gameObject()->GetComponentInChildren<engine::ui::Text>(true);
    // Home is read before the shift below; the other way round the banner would settle 50 units
    // too low.
    pos = rectTransform->anchoredPosition;
    rectTransform->anchoredPosition = pos - engine::Vector2{0, kRise};
    if (txt) txt->color.a = 0;
}

void ScreenTextScript::Start() {
    engine::Ref<ScreenTextScript> self = this;
    engine::DOAnchorPos(rectTransform.get(), pos, kMove).SetUpdate(true).SetLink(this).OnComplete([self] {
        if (self) self->Leave();
    });
    if (txt) engine::DOColor(txt.get(), engine::Color(1, 1, 0, 1), kMove).SetUpdate(true);
}

void ScreenTextScript::Leave() {
    engine::Ref<ScreenTextScript> self = this;
    // With the 0.5 s rise before it, the 2 s delay and this 0.5 s move, the banner lives about 3 s
    // from Start.
    engine::DOAnchorPos(rectTransform.get(), pos + engine::Vector2{0, kRise}, kMove)
        .SetDelay(kStay)
        .SetUpdate(true)
        .SetLink(this)
        .OnComplete([self] {
            if (self) engine::Destroy(self->gameObject());
        });
    // Same delay and length as the move, so the text has faded out as the banner is destroyed.
    if (txt) engine::DOFade(txt.get(), 0.0f, kMove).SetDelay(kStay).SetUpdate(true);
}
