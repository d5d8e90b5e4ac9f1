/*
 * Init loads the flyer, Play reports it to GameManager and starts the flight, and Complete or
 * Cancel ends it. Both endings report it as ended and hand it back to its board, but only Complete
 * pays out.
 */
#include "game/puzzle/effects/ScoreAnimScript.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/ui/Text.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/sound/SoundMan.h"
#include "game/puzzle/board/StarsShow.h"

ENGINE_REGISTER_COMPONENT(ScoreAnimScript, txt, endPos);

void ScoreAnimScript::Awake() {
    rectTransform = transform();
    if (!txt) txt = gameObject()->GetComponentInChildren<engine::ui::Text>(true);
}

void ScoreAnimScript::Init(int s, engine::Vector3 startPos, std::shared_ptr<StarsShow> board) {
    score = s;
    starsShow = std::move(board);
    transform()->setPosition(startPos);
    if (txt) txt->text = engine::ToString(s);
    gameObject()->SetActive(true);
    // Overwrites any end position set before Init.
    endPos = {378, 1190};
}

void ScoreAnimScript::Play() {
    engine::Transform* t = transform();
    if (GameManager::IsInstantiated()) GameManager::Instance()->FlyerStarted(this);
    // A flyer used again must not keep an earlier flight that could still complete and pay.
    tween.Kill();
    engine::Ref<ScoreAnimScript> self = this;
    tween = engine::DOTween::Sequence()
                .Append(engine::DOAnchorPos(t, t->anchoredPosition, 0.5f))
                .Append(engine::DOAnchorPos(t, endPos, 0.7f).SetEase(engine::Ease::InBack))
                .SetLink(this)
                .OnComplete([self] {
                    if (self) self->Complete();
                });
}

void ScoreAnimScript::Complete() {
    GameManager* g = GameManager::IsInstantiated() ? GameManager::Instance() : nullptr;
    if (g) {
        g->FlyerEnded(this);
        g->AddOrSubCount(PrefsType::coinCount, 10);
        g->AddScore(score, false);
    }
    if (SoundMan* s = SoundMan::Get()) s->PlayOneShot("coin1", 0.5f);
    tween.Kill();
    // The local copy keeps the board alive through the call, while the flyer drops its own hold
    // before it goes back.
    auto board = starsShow;
    starsShow.reset();
    if (board) board->EnScoreStarPool(this);
}

void ScoreAnimScript::Cancel() {
    tween.Kill();
    if (GameManager::IsInstantiated()) GameManager::Instance()->FlyerEnded(this);
    auto board = starsShow;
    starsShow.reset();
    if (board) board->EnScoreStarPool(this);
    else gameObject()->SetActive(false);
}
