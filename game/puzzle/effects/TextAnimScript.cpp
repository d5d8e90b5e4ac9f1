/*
 * Slides the level number and then the target score in from the right, holds them, and slides both
 * out to the left together before destroying its object. OnDestroy then carries the level on
 * through NewLevelB, so the game's flow depends on this object ending properly.
 */
#include "game/puzzle/effects/TextAnimScript.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/Text.h"
#include "game/i18n/GameLanguageLocalizationManager.h"
#include "game/puzzle/GameManager.h"

ENGINE_REGISTER_COMPONENT(TextAnimScript);

using GameLanguage::GameLanguageLocalizationManager;

void TextAnimScript::Awake() {
    gameObject()->name = "textAnimObj";
    if (engine::Transform* t = transform()->Find("txtLevel")) txtLevel = t->gameObject()->GetComponent<engine::ui::Text>();
    if (engine::Transform* t = transform()->Find("txtTargetScore"))
        txtTargetScore = t->gameObject()->GetComponent<engine::ui::Text>();
    // The heights are kept because the slide-in tweens set both coordinates and must leave y as
    // laid out.
    if (txtLevel) top = txtLevel->transform()->anchoredPosition.y;
    if (txtTargetScore) bottom = txtTargetScore->transform()->anchoredPosition.y;
}

void TextAnimScript::Start() {
    // Without a GameManager the texts fall back to level 1 and target 0.
    GameManager* g = GameManager::IsInstantiated() ? GameManager::Instance() : nullptr;
    auto* texts = GameLanguageLocalizationManager::Instance();
    if (txtLevel) txtLevel->text = texts->GetString("Level", engine::ToString(g ? g->level() : 1));
    if (txtTargetScore)
        txtTargetScore->text = texts->GetString("TargetScore", engine::ToString(g ? g->targetScore : 0));
    if (!txtLevel || !txtTargetScore) {
        // Counts as finished, so a missing text skips the animation but still lets OnDestroy start
        // the level.
        finished_ = true;
        engine::Destroy(gameObject());
        return;
    }
    engine::Transform* lv = txtLevel->transform();
    engine::Transform* target = txtTargetScore->transform();
    // Half the text's width plus 240 from the centre: a text 400 wide starts at 440 and leaves to
    // -440.
    const float lvOut = lv->rectSize().x / 2 + 240;
    const float targetOut = target->rectSize().x / 2 + 240;
    lv->anchoredPosition.x = lvOut;
    target->anchoredPosition.x = targetOut;
    engine::Ref<TextAnimScript> self = this;
    // The steps add up to 1.5 s: two entries of 0.25 s, a hold of 0.75 s and a shared exit of 0.25
    // s.
    engine::DOTween::Sequence()
        .Append(engine::DOAnchorPos(lv, {0, top}, 0.25f))
        .Append(engine::DOAnchorPos(target, {0, bottom}, 0.25f))
        .AppendInterval(0.75f)
        .Append(engine::DOAnchorPosX(lv, -lvOut, 0.25f))
        .Join(engine::DOAnchorPosX(target, -targetOut, 0.25f))
        .SetLink(this)
        .OnComplete([self] {
            if (!self) return;
            // Set before Destroy, since OnDestroy reads it.
            self->finished_ = true;
            engine::Destroy(self->gameObject());
        });
}

void TextAnimScript::OnDestroy() {
    // An object removed before its sequence ended must not start the level.
    if (!finished_ || !GameManager::IsInstantiated()) return;
    GameManager* g = GameManager::Instance();
    if (g && !g->gameObject()->destroying()) g->NewLevelB();
}
