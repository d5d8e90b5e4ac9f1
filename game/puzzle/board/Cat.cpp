/*
 * Takes a board tile from placement to its return to the pool. Init comes first, as it hands over
 * the presenter, takes a particle and sets the look. Timed steps of the entrance and the pop go
 * through Invoke, which keeps their sequences in one list so that CancelInvokes can end them
 * together. DelayPop stores the pop order, PopHandler carries it out later, and Dispose then gives
 * particle and tile back. SettlePop is the short cut from a waiting order straight to Dispose, and
 * it cancels the timed call so that PopHandler does not run as well.
 */
#include "game/puzzle/board/Cat.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/board/Hint.h"
#include "game/puzzle/PropPanel.h"
#include "game/puzzle/effects/ScoreAnimScript.h"
#include "game/puzzle/sound/SoundMan.h"
#include "game/puzzle/board/StarsShow.h"

ENGINE_REGISTER_COMPONENT(Cat, hint, img, cat, isStopMove, moveX, moveY, effectTypeId);

using engine::Color;
using engine::Vector2;

const char* const Cat::kColorLetters[6] = {"r", "g", "b", "v", "y", "s"};
const Color Cat::kParticleColors[6] = {{1, 0, 0, 1},    {0, 1, 0, 1}, {0, 1, 1, 1},
                                       {0.8f, 0, 0.8f, 1}, {1, 1, 0, 1}, {0.6f, 0, 0.9f, 1}};

namespace {
// Indexed by the same effect id as kPraiseSounds, so a new entry needs its partner there and a
// wider range check in CreateEffect.
const char* const kPraiseTemplates[3] = {"Prefabs/effect_bucuo", "Prefabs/effect_shuaiDaiLe",
                                         "Prefabs/effect_feiChangBang"};
const char* const kPraiseSounds[3] = {"effect_great", "effect_excellent", "effect_amazing"};

// Yields null instead of asking for an instance when no manager exists, so callers have to test
// the result.
GameManager* Game() { return GameManager::IsInstantiated() ? GameManager::Instance() : nullptr; }

}  // namespace

void Cat::Awake() { FindParts(); }

void Cat::FindParts() {
    // Only empty references are filled, so this can run from both Awake and each Init without
    // replacing parts already set.
    if (!cat) cat = transform();
    if (!img) img = gameObject()->GetComponent<engine::ui::Image>();
    if (!hint) hint = gameObject()->GetComponent<Hint>();
}

void Cat::Invoke(float seconds, void (Cat::*method)()) {
    engine::Ref<Cat> self = this;
    // Finished sequences are dropped on each new call, so a tile reused over many boards does not
    // pile them up.
    std::erase_if(pending_, [](const engine::Sequence& s) { return !s.IsActive(); });
    pending_.push_back(engine::DOTween::Sequence()
                           .AppendInterval(seconds)
                           .AppendCallback([self, method] {
                               // The callback holds a Ref and tests it, so a tile that is gone
                               // when the time is up is skipped.
                               if (Cat* c = self.get()) (c->*method)();
                           })
                           .SetLink(this));
}

void Cat::CancelInvokes() {
    for (auto& s : pending_) s.Kill();
    pending_.clear();
}

void Cat::Init(int c, int p, std::shared_ptr<StarsShow> s) {
    FindParts();
    color = c;
    posId = p;
    show = std::move(s);
    isDestroying = false;
    // A pooled tile may have been taken off the board while waiting to move.
    isStopMove = false;
    // Read from the transform, so the tile must be placed before Init; TweenShow measures its
    // delay and direction from this point.
    initPos = transform()->anchoredPosition;
    // Taken before ChangeColor so that the tint reaches the new renderer. If the pool gives no
    // particle, the tile carries on with its sprite alone.
    if (engine::Transform* p2 = show->DeParticlePool()) {
        particle = p2;
        renderer = p2->gameObject()->GetComponent<engine::ui::ParticleSystemRenderer>();
        p2->gameObject()->SetActive(false);
    }
    ChangeColor(c);
}

void Cat::ChangeColor(int c) {
    // An index outside 0..5 leaves colour, sprite and tint as they were.
    if (c < 0 || c > 5) return;
    color = c;
    if (img) img->sprite = engine::ui::Sprite::Load(engine::Concat("Sprites1/", kColorLetters[c]));
    if (renderer) {
        renderer->material.mainTexture = engine::ui::Sprite::Load("Sprites1/star");
        // The tint itself: blended all the way to transparent the burst
        // could not be seen.
        renderer->material.color = kParticleColors[c];
    }
}

void Cat::AddMoveDown(Vector2 offset) {
    posId += 1;
    // The row is the low four bits and row 9 rests at offset.y. From posId 35 (column 2, row 3)
    // the tile goes to 36, row 4, and its target is offset.y plus 5 pitches.
    moveY = offset.y + float(9 - (posId & 15)) * StarsShow::kPitch;
}

void Cat::AddMoveLeft(int n, Vector2 offset) {
    // A column is 16 ids wide: posId 53 (column 3, row 5) shifted by n = 2 becomes 21, column 1,
    // one pitch right of offset.x.
    posId -= 16 * n;
    moveX = offset.x + float(posId >> 4) * StarsShow::kPitch;
}

void Cat::setDown(bool isLeft) {
    if (!isLeft) moveY = kNoTarget;
}

// Ends a shift by clearing its target. With isDown set the drop target goes too; setDown leaves
// that target in place when isLeft is set.
void Cat::setLeft(bool isDown) {
    if (isDown) moveY = kNoTarget;
    moveX = kNoTarget;
}

void Cat::TweenShow(Vector2 offset) {
    const Vector2 centre = offset + Vector2{518, 518};
    const float r = centre.magnitude();
    if (img) img->color = Color::clear();
    const float d = Vector2::Distance(initPos + Vector2{50, 50}, centre);
    Vector2 away = initPos - centre;
    const float len = away.magnitude();
    // A step of 48 units pointing away from the centre. A tile exactly on the centre has no
    // direction, and the test avoids dividing by zero.
    dir = len > 0 ? away / len * 48.0f : Vector2{0, 0};
    // The entrance spreads outward: with a zero offset r is about 733, so a tile 366 units from
    // the centre waits about 0.8 s, and none waits longer than 1.6 s.
    Invoke(std::min(d / r, 1.0f) * 1.6f, &Cat::SetTweenShowing);
}

void Cat::SetTweenShowing() {
    isTweenShowing = true;
    isToWeenPosing = true;
}

void Cat::Update() {
    // Both flags are one-shot: they are cleared as they are handled, so each entrance is counted
    // and animated once.
    if (isTweenShowing) {
        isTweenShowing = false;
        if (img) img->color = Color::white();
        if (GameManager* g = Game()) g->SetStarTweenShowCount(g->starTweenShowCount + 1);
    }
    if (isToWeenPosing) {
        isToWeenPosing = false;
        engine::Transform* t = transform();
        const Vector2 home = t->anchoredPosition;
        // Starts 48 units nearer the centre and slides out to the place the tile held a moment
        // ago.
        t->anchoredPosition = home - dir;
        engine::DOAnchorPos(t, home, 0.2f);
    }
}

void Cat::DelayPop(float time, int s, const std::vector<Cat*>* moveCat, bool isRight, int effect, bool back) {
    moveStars.clear();
    hasMoveStars = moveCat != nullptr;
    if (moveCat)
        for (Cat* c : *moveCat) moveStars.push_back(c);
    isBack = back;
    score = s;
    effectTypeId = effect;
    isRightNowShowWardScore = isRight;
    isDestroying = true;
    isMove = true;
    popPending = true;
    if (back) {
        // Leaving: an entrance still due must not count toward the next board.
        CancelInvokes();
        isTweenShowing = isToWeenPosing = false;
    } else if (GameManager* g = Game()) {
        // Makes OnPointerUp ignore taps on all tiles from now on; this class sets the flag but
        // does not clear it.
        g->isMove = true;
    }
    // Must follow the cancelling above, which would otherwise remove the pop itself.
    Invoke(time, &Cat::PopHandler);
}

// Does nothing and returns 0 unless an order is waiting, so a second call, or one after PopHandler
// has run, cannot count the coins again. The coins are returned, not added to the manager.
int Cat::SettlePop() {
    if (!popPending) return 0;
    popPending = false;
    CancelInvokes();
    for (auto& c : moveStars)
        if (c) c->isStopMove = false;
    moveStars.clear();
    hasMoveStars = false;
    // Ten for the tile and ten more if it carried a score: a score of 45 gives 20, a score of 0
    // gives 10, a leaving tile 0.
    const int coins = isBack ? 0 : 10 + (score > 0 ? 10 : 0);
    score = 0;
    gameObject()->SetActive(false);
    Dispose();
    return coins;
}

void Cat::PopHandler() {
    GameManager* g = Game();
    popPending = false;
    if (hasMoveStars) {
        // Lets the tiles held back by this pop move again; the references are tested because a
        // tile may be gone by now.
        for (auto& c : moveStars)
            if (c) c->isStopMove = false;
        moveStars.clear();
        hasMoveStars = false;
    }
    if (img) img->color = Color::clear();
    // A tile that leaves with its level pays nothing.
    if (g && !isBack) g->AddOrSubCount(PrefsType::coinCount, 10);
    gameObject()->SetActive(false);

    float particleTime = 0;
    if (particle) {
        particle->anchoredPosition = transform()->anchoredPosition;
        auto* system = particle->gameObject()->GetComponent<engine::ui::ParticleSystem>();
        // Emission time plus the life of a particle, so that one emitted at the very end can still
        // fade before the particle object is pooled.
        if (system) particleTime = system->duration + system->startLifetime.constant();
        if (!isBack) {
            particle->gameObject()->SetActive(true);
            if (system) system->Play();
        }
    }
    if (g && !isBack) g->DestroyCatCount -= 1;
    // Runs although the object is already inactive. A leaving tile waits just as long, even though
    // its burst is not shown.
    Invoke(particleTime, &Cat::Dispose);

    if (score > 0 && show) {
        if (ScoreAnimScript* flyer = show->DeScoreStar()) {
            scoreAnim = flyer;
            flyer->Init(score, transform()->position(), show);
            if (g) g->addScoreAnim(flyer);
        }
        // Cleared even when no flyer was available, so the score cannot be sent off a second time.
        score = 0;
    }
    if (effectTypeId >= 0) CreateEffect(effectTypeId);
    // The tile chosen to close the board applies the clear bonus and returns before the ordinary
    // pop sound. Without a panel the reward is 0.
    if (isRightNowShowWardScore) {
        PropPanel* hud = PropPanel::IsInstantiated() ? PropPanel::Instance() : nullptr;
        const int reward = hud ? hud->rewardScore() : 0;
        if (hud) hud->SetRewardScore(reward, -1, true);
        if (g) g->ApplyClearBonus(reward);
        return;
    }
    SoundMan::PlayEffectOnce("ui_ButtonDefault");
}

void Cat::CreateEffect(int id) {
    // Ids 0..2 select a praise; the default of -1 means none.
    if (id < 0 || id > 2) return;
    engine::Log::Info("CreateEffect");
    if (engine::GameObject* effect = engine::Instantiate(engine::Resources::LoadTemplate(kPraiseTemplates[id]))) {
        for (auto* r : effect->GetComponentsInChildren<engine::ui::SpriteRenderer>(true)) r->sortingOrder = 2;
    }
    SoundMan::PlayEffect(kPraiseSounds[id]);
}

void Cat::Dispose() {
    CancelInvokes();
    popPending = false;
    // A pooled tile is still: no drop, shift or flight of its last board
    // may move it once it is placed again.
    engine::DOKill(transform());
    isMove = false;
    if (img) img->color = Color::white();
    if (hint) hint->set_enabled(false);
    // This copy keeps the presenter alive through both pool calls, even if the tile's own pointer
    // is changed during them.
    std::shared_ptr<StarsShow> owner = show;
    if (!owner) return;
    owner->EnParticlePool(particle.get());
    // Dropped before the tile is pooled, so that a waiting tile does not hold on to a particle
    // another tile may be using.
    particle.reset();
    renderer.reset();
    owner->EnCatPool(this);
}

void Cat::RandomB() {
    if (PropPanel::IsInstantiated()) PropPanel::Instance()->SetEnabled(false);
    isMove = true;
    engine::Transform* t = transform();
    // The way home is remembered before the flight starts; out and back take 0.4 + 0.6 s, and the
    // prop panel stays disabled until then.
    v2 = t->anchoredPosition;
    engine::Ref<Cat> self = this;
    engine::DOTween::Sequence()
        .Append(engine::DOAnchorPos(t, {7, 7}, 0.4f).SetEase(engine::Ease::OutBack))
        .Append(engine::DOAnchorPos(t, v2, 0.6f))
        .SetLink(this)
        .OnComplete([self] {
            if (!self) return;
            self->isMove = false;
            if (PropPanel::IsInstantiated()) PropPanel::Instance()->SetEnabled(true);
        });
}

void Cat::HintCat() {
    if (hint) hint->set_enabled(true);
}

void Cat::hideHint() {
    if (hint) hint->set_enabled(false);
}

void Cat::OnPointerDown(engine::input::PointerEventData&) { SoundMan::PlayEffectOnce("item_click"); }

void Cat::OnPointerUp(engine::input::PointerEventData&) {
    GameManager* g = Game();
    if (!g || g->isMove) return;
    g->MouseDownStarHandler(gameObject());
}
