/*
 * Drives the in-level display. AwakeValidly finds the count labels and wires the buttons, InitView
 * resets texts, progress bar and gift wiggle for a level, and Update counts the shown score toward
 * the real one. A prop press runs through PropButton, which either has GameManager apply the prop
 * and takes one off its count, or opens the window for gaining more. The shown numbers _dynScore
 * and _dynRewardScore trail _score and _rewardScore; Update moves the first and the RewardRepeat
 * coroutine the second. GameManager may be absent, so its pointer is tested before use.
 */
#include "game/puzzle/PropPanel.h"

#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/UIManager.h"
#include "game/i18n/GameLanguageLocalizationManager.h"
#include "game/puzzle/windows/GainPropData.h"
#include "game/puzzle/GameData.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/windows/PassGiftBagData.h"
#include "game/puzzle/effects/ScreenTextScript.h"
#include "game/puzzle/sound/SoundMan.h"

ENGINE_REGISTER_COMPONENT(PropPanel, level, target, score, txtRewardScore, txtRemainStars, len, frame, random,
                          selectColor, popOne, coinAdd, setting, gift, BunRects, Box, hint, _gift);

using GameLanguage::GameLanguageLocalizationManager;

namespace {
GameManager* Game() { return GameManager::IsInstantiated() ? GameManager::Instance() : nullptr; }

engine::Ref<engine::ui::Text> TextIn(const engine::Ref<engine::ui::Button>& b) {
    return b ? b->gameObject()->GetComponentInChildren<engine::ui::Text>(true) : nullptr;
}
}  // namespace

void PropPanel::AwakeValidly() {
    // The full bar width is the width of the parent, read once here. ProgressTo scales to it, so
    // without a parent it stays at 0.
    if (len && len->parent()) _maxLenth = len->parent()->rectSize().x;
    randomCount = TextIn(random);
    selectColorCount = TextIn(selectColor);
    popOneCount = TextIn(popOne);
    coinAddCount = TextIn(coinAdd);
    struct {
        engine::Ref<engine::ui::Button>& button;
        PrefsType type;
    } props[] = {{random, PrefsType::randomCount},
                 {selectColor, PrefsType::selectColorCount},
                 {popOne, PrefsType::popOneCount},
                 {coinAdd, PrefsType::coinAddCount}};
    for (auto& p : props) {
        if (!p.button) continue;
        // Copied out and captured by value, because the listener outlives this local array.
        const PrefsType type = p.type;
        p.button->onClick.AddListener([this, type] {
            // The count is read when the press comes, not when the listener is added, so it is
            // current.
            if (GameManager* g = Game()) PropButton(type, g->GetCount(type));
        });
    }
    if (setting) setting->onClick.AddListener([] {
        SoundMan::PlayEffect("按钮");
        UIManager::Instance()->ShowWindow(WindowType::SettingWindow, nullptr);
    });
    if (gift) gift->onClick.AddListener([] {
        GameManager* g = Game();
        if (!g) return;
        UIManager::Instance()->ShowWindow(WindowType::PassGiftBagWindow,
                                          std::make_shared<PassGiftBagData>(g->level() - 1, g->giftLevel(), true));
        SoundMan::PlayEffect("按钮");
    });
}

void PropPanel::InitView(int lv, int targetScore, int customs) {
    GameManager* g = Game();
    _giftLevel = g ? g->giftLevel() : 1;
    _level = lv;
    _targetScore = targetScore;
    auto* texts = GameLanguageLocalizationManager::Instance();
    if (level) level->text = texts->GetString("Level", engine::ToString(lv));
    // The words from the text table, the number white and bold as before.
    if (target)
        target->text = texts->GetString("TargetScore",
                                        engine::Concat("<color=#FFFFFF><b>", targetScore, "</b></color>"));
    // PrefsType::level asks for a refresh of all four labels from GameManager; the 0 is ignored.
    setPropCount(PrefsType::level, 0);
    // Starting level lv means lv - 1 levels are passed: level 3 with gift level 4 shows 2 of 4.
    ProgressTo(lv - 1, _giftLevel);
    ShowOrHideReward(true);
    if (g) g->SetCount(PrefsType::coinCount, g->coinCount());
    _customsScore = customs;
    // Show leaves the new sequence paused, so it has to run before the Play below. With gift level
    // 4, starting level 4 (3 passed) stays still and level 5 (4 passed) plays.
    Show();
    // The gift only calls for attention while one is waiting.
    if (lv - 1 >= _giftLevel) sequence.Play();
}

void PropPanel::Show() {
    // The old sequence goes first; otherwise each level start would add another wiggle turning the
    // same children.
    sequence.Kill();
    sequence = engine::DOTween::Sequence();
    if (!_gift || _gift->childCount() < 2) {
        sequence.Pause();
        return;
    }
    engine::Transform* a = _gift->GetChild(0);
    engine::Transform* b = _gift->GetChild(1);
    // The turns are relative, so both children start from zero; an angle left by an interrupted
    // wiggle would otherwise shift the whole new one.
    a->localEulerAngles.z = b->localEulerAngles.z = 0;
    // Each step turns the first child by `z` and the second by -2z.
    auto step = [a, b](engine::Sequence s, float z) {
        using engine::RotateMode;
        s.Append(engine::DOLocalRotate(a, {0, 0, z}, 0.1f, RotateMode::FastBeyond360).SetRelative())
            .Join(engine::DOLocalRotate(b, {0, 0, -2 * z}, 0.1f, RotateMode::FastBeyond360).SetRelative());
    };
    // The first child goes to -5, then swings between 5 and -5, and the last step brings it back
    // to 0. The turns add up to zero, so the endless loop does not drift. Ten steps of 0.1 s make
    // one second of motion before the rest.
    step(sequence, -5);
    for (int i = 0; i < 8; ++i) step(sequence, i % 2 == 0 ? 10 : -10);
    step(sequence, 5);
    sequence.AppendInterval(2).SetLoops(-1).SetLink(_gift.get()).Pause();
}

void PropPanel::ProgressTo(int passed, int giftLevel) {
    if (!len) return;
    // The bar snaps to its minimum first, so each call grows it from the start again.
    len->sizeDelta = {_minLenth, 50};
    // The gift level is raised to at least 1 so that the share passed has a usable divisor.
    // Passing 2 of 4 gives (_maxLenth - _minLenth) * 2 / 4 + _minLenth.
    const float width = GameData::getProgressLen(float(passed), float(std::max(giftLevel, 1)), _maxLenth, _minLenth);
    engine::DOSizeDelta(len.get(), {width, 50}, 0.6f);
}

void PropPanel::setLenth() { ProgressTo(_level - 1, Game() ? Game()->giftLevel() : _giftLevel); }

// Without isRightNow only the goal changes, and Update brings the text along over the next frames.
void PropPanel::SetScore(int value, bool isRightNow) {
    _score = value;
    if (isRightNow) {
        _dynScore = value;
        if (score) score->text = engine::ToString(value);
    }
}

// Rising gaps above 50 close by a twenty-fifth per call, smaller ones by 3, and the minimum stops
// a rise at the target. From 0 to 1000 the step is 40; a gap of 51 gives 51 / 25 = 2; from 49 to
// 50 the step of 3 is cut to 1.
int PropPanel::NextDisplayedScore(int shown, int targetValue) {
    if (shown == targetValue) return shown;
    const int gap = targetValue - shown;
    const int step = gap > 50 ? gap / 25 : (gap > 0 ? 3 : -3);
    return std::min(targetValue, shown + step);
}

void PropPanel::Update() {
    // Done before the early return, so the buttons follow CanUseProps even while the score stands
    // still.
    ApplyEnabled();
    if (_dynScore == _score) return;
    _dynScore = NextDisplayedScore(_dynScore, _score);
    if (score) score->text = engine::ToString(_dynScore);
}

void PropPanel::SetRewardScore(int value, int dynRewardScore, bool isRightNow) {
    _rewardScore = value;
    // A negative dynRewardScore keeps the number now shown as the starting point of the count.
    if (dynRewardScore >= 0) _dynRewardScore = dynRewardScore;
    // A count still running is stopped first, or two coroutines would move the same number.
    if (rewardRoutine_) {
        StopCoroutine(rewardRoutine_);
        rewardRoutine_ = {};
    }
    if (isRightNow) {
        _dynRewardScore = value;
        ShowReward();
        return;
    }
    // On an inactive object no count starts, and the text keeps what it had.
    if (gameObject()->activeInHierarchy()) rewardRoutine_ = StartCoroutine(RewardRepeat());
}

void PropPanel::ShowReward() {
    if (txtRewardScore)
        txtRewardScore->text =
            GameLanguageLocalizationManager::Instance()->GetString("RewardPoint", engine::ToString(_dynRewardScore));
}

// Moves the shown bonus by up to 20 each 0.1 s, in either direction, and clamps at the goal. From
// 2000 to 1920 it shows 1980 at once, then 1960, 1940 and 1920.
engine::Routine PropPanel::RewardRepeat() {
    while (_dynRewardScore != _rewardScore) {
        if (_dynRewardScore < _rewardScore) _dynRewardScore = std::min(_rewardScore, _dynRewardScore + 20);
        else _dynRewardScore = std::max(_rewardScore, _dynRewardScore - 20);
        ShowReward();
        co_await engine::WaitForSeconds(0.1f);
    }
    rewardRoutine_ = {};
}

void PropPanel::SetRemainStars(int value) {
    if (txtRemainStars)
        txtRemainStars->text =
            GameLanguageLocalizationManager::Instance()->GetString("RemainingStars", engine::ToString(value));
}

// Hiding only makes the colour transparent; the texts stay active and can be filled in meanwhile.
void PropPanel::ShowOrHideReward(bool hide) {
    const engine::Color c = hide ? engine::Color::clear() : engine::Color::white();
    if (txtRewardScore) txtRewardScore->color = c;
    if (txtRemainStars) txtRemainStars->color = c;
}

void PropPanel::setSize(float size) {
    if (frame) frame->localScale = {size, size, 1};
}

// The offset is added to the present position, so repeated calls add up.
void PropPanel::setUpPos(engine::Vector2 offset) {
    for (auto& r : BunRects)
        if (r) r->anchoredPosition += offset;
}

// Zero or less shows "+", matching PropButton, which offers to gain the prop in that case.
std::string PropPanel::GetCountStr(int count) { return count <= 0 ? "+" : engine::ToString(count); }

void PropPanel::setPropCount(PrefsType type, int count) {
    auto set = [](engine::Ref<engine::ui::Text>& t, int n) {
        if (t) t->text = GetCountStr(n);
    };
    GameManager* g = Game();
    switch (type) {
        // Here `count` is unused: the four numbers come from GameManager, and without one the
        // labels stay as they are.
        case PrefsType::level:
            if (!g) return;
            set(randomCount, g->randomCount());
            set(selectColorCount, g->selectColorCount());
            set(popOneCount, g->popOneCount());
            set(coinAddCount, g->coinAddCount());
            break;
        case PrefsType::randomCount: set(randomCount, count); break;
        case PrefsType::selectColorCount: set(selectColorCount, count); break;
        case PrefsType::popOneCount: set(popOneCount, count); break;
        case PrefsType::coinAddCount: set(coinAddCount, count); break;
        default: break;
    }
}

void PropPanel::SetEnabled(bool value) {
    enabled_ = value;
    ApplyEnabled();
}

void PropPanel::ApplyEnabled() {
    GameManager* g = Game();
    // Without a GameManager the panel's own switch alone decides.
    const bool on = enabled_ && (!g || g->CanUseProps());
    for (auto* b : {&random, &selectColor, &popOne, &coinAdd})
        if (*b) (*b)->interactable = on;
}

void PropPanel::PropButton(PrefsType type, int count) {
    GameManager* g = Game();
    if (!g) return;
    // Pressed while the level cannot take it (a move on its way, the intro,
    // the end of the level): nothing is used and nothing opens.
    if (!g->CanUseProps()) return;
    SoundMan::PlayEffect("按钮");
    // A type with no prop entry ends here, before a prop is used or a window opened.
    if (!FindPropInfo(type)) return;
    if (count > 0) {
        ScreenTextScript* banner = ShowBanner();
        switch (type) {
            case PrefsType::randomCount: g->PropRandom(); break;
            case PrefsType::selectColorCount: g->PropSelectColor(); break;
            case PrefsType::popOneCount: g->PropPopOne(); break;
            default: g->PropCoinAdd(); break;
        }
        if (banner) banner->Init(type);
        // A running end-of-level countdown ends in one more. Pop-one and
        // recolour count from when they act on their tile (GameManager).
        if (type == PrefsType::randomCount || type == PrefsType::coinAddCount) g->isRecheck = false;
        // Using the last prop leaves 0, so the next press takes the window path below.
        g->AddOrSubCount(type, -1);
        return;
    }
    g->isAD = true;
    UIManager::Instance()->ShowWindow(WindowType::GainPropWindow, std::make_shared<GainPropData>(type, GainPropData::kPrice));
}

void PropPanel::ShowBoardMessage(const std::string& text) {
    if (!hint) return;
    // The board's own rectangle, where the colour bar goes too.
    engine::Transform* parent = Box ? Box.get() : frame ? frame.get() : transform();
    engine::GameObject* go = engine::Instantiate(hint, parent);
    auto* banner = go ? go->GetComponent<ScreenTextScript>() : nullptr;
    if (!banner) return;
    // The prop banner keeps its clone name, so a search by that name does not match this message.
    go->name = "BoardMessage";
    go->transform()->localScale = {kBoardMessageScale, kBoardMessageScale, 1};
    banner->Place({0, 0});
    banner->Init(text);
}

// Returns null when there is no template or the copy has no ScreenTextScript; PropButton then
// still applies the prop, just without a banner.
ScreenTextScript* PropPanel::ShowBanner() {
    if (!hint) return nullptr;
    // Just above the prop buttons, which move with the board when the screen is fitted.
    engine::Transform* parent = random && random->transform()->parent() ? random->transform()->parent()
                                : frame                                  ? frame.get()
                                                                         : transform();
    engine::GameObject* go = engine::Instantiate(hint, parent);
    return go ? go->GetComponent<ScreenTextScript>() : nullptr;
}
