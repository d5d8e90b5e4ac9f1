// A tile of the board: its colour sprite, the entrance, the drop and shift
// targets, the delayed pop with particle, praise and score flyer, the
// shuffle flight, the hint and the tap. Tiles are pooled by the presenter.
#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/input/EventHandlers.h"
#include "engine/tween/DOTween.h"

namespace engine {
class Transform;
namespace ui {
class Image;
class ParticleSystem;
class ParticleSystemRenderer;
}  // namespace ui
}  // namespace engine

class Hint;
class ScoreAnimScript;
class StarsShow;

class Cat : public engine::Component, public engine::input::IPointerDownHandler, public engine::input::IPointerUpHandler {
public:
    static constexpr float kNoTarget = 1000000;
    // Sprite letters of the colours 0..5 ("Sprites1/" + letter).
    static const char* const kColorLetters[6];
    // Particle tint per colour.
    static const engine::Color kParticleColors[6];

    int posId = 0;
    int color = 0;
    engine::Vector2 initPos;
    bool isTweenShowing = false;
    bool isToWeenPosing = false;
    bool isDestroying = false;
    engine::Ref<Hint> hint;
    float moveX = kNoTarget;
    float moveY = kNoTarget;
    engine::Vector2 dir;
    engine::Ref<engine::ui::Image> img;
    engine::Ref<engine::Transform> cat;
    std::shared_ptr<StarsShow> show;
    engine::Ref<engine::Transform> particle;
    engine::Ref<engine::ui::ParticleSystemRenderer> renderer;
    bool isStopMove = true;
    bool isMove = false;
    std::vector<engine::Ref<Cat>> moveStars;
    bool hasMoveStars = false;
    int score = 0;
    bool isRightNowShowWardScore = false;
    int effectTypeId = -1;
    bool isBack = false;
    engine::Ref<ScoreAnimScript> scoreAnim;
    engine::Vector2 v2;
    // A pop order is waiting to run.
    bool popPending = false;

    void Init(int color, int posId, std::shared_ptr<StarsShow> show);
    // Also keeps `color`, so a recoloured tile reports its new colour.
    void ChangeColor(int color);
    void AddMoveDown(engine::Vector2 offset);
    void AddMoveLeft(int n, engine::Vector2 offset);
    void setDown(bool isLeft);
    void setLeft(bool isDown);
    void TweenShow(engine::Vector2 offset);
    void SetTweenShowing();
    void DelayPop(float time, int score, const std::vector<Cat*>* moveCat, bool isRightNowShowWardScore,
                  int effectTypeId, bool isBack);
    void PopHandler();
    // Runs a waiting pop order at once without its show (the level is being
    // left): returns the coins it and its flyer would have brought.
    int SettlePop();
    void CreateEffect(int id);
    void Dispose();
    void RandomB();
    void HintCat();
    void hideHint();

    void OnPointerDown(engine::input::PointerEventData& e) override;
    void OnPointerUp(engine::input::PointerEventData& e) override;

    void Awake() override;
    void Update() override;

private:
    // Timed calls keep running while the tile is hidden (a popped tile
    // still returns itself to the pool) and are cancelled by Dispose.
    void Invoke(float seconds, void (Cat::*method)());
    void CancelInvokes();
    void FindParts();

    std::vector<engine::Sequence> pending_;
};
