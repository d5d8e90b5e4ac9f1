// The in-level HUD: level, target, the counted score display, the progress
// bar toward the next pass gift, the end-of-level bonus texts and the four
// prop buttons with their counts, plus the settings and gift buttons.
#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/tween/Sequence.h"
#include "game/frame/SingletonComponent.h"
#include "game/puzzle/PrefsType.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class ScreenTextScript;

class PropPanel : public VeskGames::Singleton::SingletonComponent<PropPanel> {
public:
    int _level = 0;
    int _score = 0;
    int _dynScore = 0;
    int _targetScore = 0;
    int _rewardScore = 0;
    int _dynRewardScore = 0;
    int _customsScore = 0;
    int _giftLevel = 0;

    engine::Ref<engine::ui::Text> level, target, score, txtRewardScore, txtRemainStars;
    engine::Ref<engine::Transform> len;
    engine::Ref<engine::Transform> frame;
    float _minLenth = 64;
    float _maxLenth = 0;

    engine::Ref<engine::ui::Button> random, selectColor, popOne, coinAdd, setting, gift;
    engine::Ref<engine::ui::Text> randomCount, selectColorCount, popOneCount, coinAddCount;
    std::vector<engine::Ref<engine::Transform>> BunRects;
    engine::Ref<engine::Transform> Box;
    engine::TemplatePtr hint;  // the prop banner (ScreenTextScript)
    engine::Ref<engine::Transform> _gift;  // the gift icon; its two children wiggle
    // The gift wiggle, built paused at every level start; the pass-gift
    // window pauses it once no gift is left.
    engine::Sequence sequence;

    void InitView(int lv, int targetScore, int customs);
    void SetScore(int value, bool isRightNow);
    void SetRewardScore(int value, int dynRewardScore, bool isRightNow);
    void SetRemainStars(int value);
    void ShowOrHideReward(bool hide);
    void setLenth();
    int customsScore() const { return _customsScore; }
    int rewardScore() const { return _rewardScore; }
    void SetCustomsScore(int value) { _customsScore = value; }
    void setSize(float size);
    void setUpPos(engine::Vector2 offset);

    void PropButton(PrefsType type, int count);
    void setPropCount(PrefsType type, int count);
    // What the level allows: the buttons also stay inert while the
    // controller cannot take a prop (a move on its way, the intro, the end
    // of the level), so a press then does nothing at all.
    void SetEnabled(bool value);
    bool enabled() const { return enabled_; }
    static std::string GetCountStr(int count);
    void Show();
    // A message over the middle of the board, in the prop banner's style.
    void ShowBoardMessage(const std::string& text);
    static constexpr float kBoardMessageScale = 2.9f;

    // One step of the counted score display toward `target`.
    static int NextDisplayedScore(int shown, int target);

    void Update() override;

protected:
    void AwakeValidly() override;

private:
    engine::Routine RewardRepeat();
    void ShowReward();
    void ProgressTo(int passed, int giftLevel);
    ScreenTextScript* ShowBanner();

    void ApplyEnabled();

    engine::Coroutine rewardRoutine_;
    bool enabled_ = true;
};
