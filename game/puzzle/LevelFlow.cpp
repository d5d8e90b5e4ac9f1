#include "game/puzzle/LevelFlow.h"

#include <map>
#include <string>

#include "engine/GameObject.h"
#include "engine/Text.h"
#include "game/frame/UIManager.h"
#include "game/i18n/GameLanguageLocalizationManager.h"
#include "game/puzzle/GameData.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/PropPanel.h"
#include "game/puzzle/board/BoardCursor.h"
#include "game/puzzle/board/RandomArr.h"
#include "game/puzzle/board/StarsShow.h"
#include "game/puzzle/sound/SoundMan.h"
#include "game/puzzle/windows/ContinueData.h"
#include "game/puzzle/windows/PassGiftBagData.h"
#include "game/tracking/DataTrackingManager.h"

namespace {

void TrackLevel(const char* eventName, int level) {
    std::map<std::string, std::string> parameters{{"level", engine::ToString(level)}};
    VeskGames::Tracking::DataTrackingManager::Instance()->trackEvent(eventName, &parameters, nullptr);
}

}  // namespace

void LevelFlow::Play() {
    if (gm_.isFirstTime || gm_.score() == 0) {
        NewGame();
        return;
    }
    UIManager::Instance()->ShowWindow(WindowType::ContinueWindow,
                                      std::make_shared<ContinueData>(gm_.level(), gm_.score()));
}

void LevelFlow::NewGame() {
    GameManager::StoreRun(1, 0);
    NewLevelA();
}

void LevelFlow::ContinueGame() { NewLevelA(); }

void LevelFlow::ContinueGame(int level, int score) {
    GameManager::StoreRun(level, score);
    NewLevelA();
}

void LevelFlow::NewLevelA() {
    // Whatever the previous level left scheduled ends with it.
    EndLevelWork();
    ++levelSerial_;
    if (BoardCursor* cursor = gm_.gameObject()->GetComponent<BoardCursor>()) cursor->Hide();
    clearing_ = levelWon_ = false;
    gm_.DestroyCatCount = 200;
    gm_.isBreak = gm_.isMove = gm_._isSelectColoring = gm_._isPopOneing = gm_.isGameOver = gm_.isFirstTime = false;
    gm_._isBanClickStar = false;
    gm_.scoreMul = 1;
    gm_.SetCount(PrefsType::level, GameManager::StoredLevel());
    TrackLevel("LevelStart", gm_.level());
    gm_.ToGamePanel();
    gm_.SetPropUIEnabled(false);
    gm_.SetScore(GameManager::StoredScore(), true);
    gm_.LoadMaxScore();
    gm_.targetScore = GameData::getTargetScore(gm_.level());
    gm_.starTweenShowCount = 0;
    gm_.scoreMul = 1;
    if (gm_.propPanl) gm_.propPanl->InitView(gm_.level(), gm_.targetScore, gm_.score());
    if (gm_.giftLevel() < gm_.level()) {
        UIManager::Instance()->ShowWindow(
            WindowType::PassGiftBagWindow, std::make_shared<PassGiftBagData>(gm_.level() - 1, gm_.giftLevel(), false));
    } else {
        StartIntro();
    }
}

void LevelFlow::StartIntro() {
    // A level-start window closed by leaving: no intro behind the title.
    if (!gm_.isPlaying) return;
    // An intro still running from a level that was left must not start a
    // second board when it ends.
    if (engine::GameObject* old = engine::GameObject::Find("textAnimObj")) {
        old->name = "textAnimObj (left)";
        engine::Destroy(old);
    }
    engine::Instantiate(gm_.textAnimObj);
}

void LevelFlow::NewLevelB() {
    // The player left during the intro: no board behind the title screen.
    if (!gm_.isPlaying) return;
    auto previous = gm_.starsShow;
    if (previous) previous->ClearBoard();
    gm_.starsShow = std::make_shared<StarsShow>();
    if (previous) gm_.starsShow->SharePools(*previous);
    gm_.starsShow->Init(&gm_, {57, 57});
    RandomArr::Instance();
    const int lv = gm_.level();
    if (lv <= 3) {
        gm_.starsShow->NewStarsPosition({}, 4);
    } else {
        const int colors = GameData::getColorCount(lv);
        const std::vector<int> counts = RandomArr::RandElement(100, colors, 12, 28);
        gm_.starsShow->NewStarsPosition(counts, colors);
    }
    SoundMan::PlayEffectOnce("星星出现动画");
}

bool LevelFlow::CountdownMayEnd() const {
    // A prop waiting for its tile does not hold the end: it is given back.
    return !gm_.isAD && !gm_.MoveOnItsWay();
}

void LevelFlow::recheckGameOver() {
    if (!gm_.isPlaying) return;
    // One countdown at a time. A second one (a prop used during the first
    // left no group either) would end the level a second time; the prop
    // already earned its extra countdown by clearing isRecheck.
    if (recheckRunning_) return;
    gm_.isRecheck = true;
    // Held from the start when a prop window is already open.
    gm_.isAD = UIManager::Instance()->IsShowing(WindowType::GainPropWindow);
    recheckRunning_ = true;
    recheckRoutine_ = gm_.StartCoroutine(RecheckCountdown(gm_.starsShow));
}

void LevelFlow::StopRecheck() {
    if (recheckRunning_) gm_.StopCoroutine(recheckRoutine_);
    recheckRunning_ = false;
}

engine::Routine LevelFlow::RecheckCountdown(std::shared_ptr<StarsShow> board) {
    int count = 200;
    while (count > 0) {
        co_await fUpdate;
        // A prop window, a reward claim window or an envelope holds it: no
        // level ends, and none begins, behind any of them.
        if (gm_.isAD || GameManager::RewardHoldsLevel()) count = 200;
        else --count;
    }
    // A move still on its way (or a prop waiting for its tile) decides the
    // board first; its score counts before the target is judged.
    while (gm_.isPlaying && gm_.starsShow == board && !CountdownMayEnd()) co_await fUpdate;
    recheckRunning_ = false;
    // A countdown of a level that was left (or replaced) ends quietly: the
    // bonus must not land on the score stored when leaving.
    if (!gm_.isPlaying || gm_.starsShow != board || !board) co_return;
    gm_.DisarmProps();
    board->CheckGameOver(gm_.isRecheck, false);
}

void LevelFlow::BeginClear(int bonus) {
    clearing_ = true;
    clearBonus_ = bonus;
    // The level is over from here: props and the board's checks are done.
    gm_.SetIsGameOver(true);
}

void LevelFlow::ApplyClearBonus(int bonus) {
    // Paid once, by the level whose clear owes it.
    if (!clearing_) return;
    clearing_ = false;
    gm_.AddScore(bonus, true);
    CheckGameVictoryFailure();
}

void LevelFlow::CheckGameVictoryFailure() {
    if (!gm_.isBreak) {
        if (gm_.score() >= gm_.targetScore) Victory();
        else Failure();
    }
    TrackLevel("LevelEnd", gm_.level());
}

void LevelFlow::Victory() {
    gm_.StoreVictory();
    levelWon_ = true;
    if (rankRunning_) gm_.StopCoroutine(rankRoutine_);
    rankRunning_ = true;
    rankRoutine_ = gm_.StartCoroutine(rankClear());
}

engine::Routine LevelFlow::rankClear() {
    for (int i = 0; i < 20; ++i) co_await fUpdate;
    if (gm_.shake)
        if (SoundMan* s = SoundMan::Get()) s->ShakePlay();
    SoundMan::PlayEffect("stageClear");
    for (int i = 0; i < 50; ++i) co_await fUpdate;
    rankRunning_ = false;
    // Left during the celebration: the player is on the title screen and
    // starts the next level from there.
    if (!gm_.isPlaying) co_return;
    ContinueGame();
}

void LevelFlow::Failure() {
    if (gm_.propPanl) gm_.propPanl->ShowOrHideReward(true);
    gm_.isBreak = true;
    // The lost attempt's points go with it: the run goes on (or is put
    // aside by a new game) at the level-start score.
    const int customs = gm_.propPanl ? gm_.propPanl->customsScore() : gm_.score();
    gm_.SetCount(PrefsType::score, customs);
    if (lostRunning_) gm_.StopCoroutine(lostRoutine_);
    lostRunning_ = true;
    lostRoutine_ = gm_.StartCoroutine(LostMoment(customs));
}

engine::Routine LevelFlow::LostMoment(int customs) {
    // "No more moves" over the board for a moment, then the way on.
    if (gm_.propPanl)
        gm_.propPanl->ShowBoardMessage(
            GameLanguage::GameLanguageLocalizationManager::Instance()->GetString("NoMoreMoves"));
    for (int i = 0; i < kLostMomentSteps; ++i) co_await fUpdate;
    lostRunning_ = false;
    if (!gm_.isPlaying) co_return;
    UIManager::Instance()->ShowWindow(WindowType::ContinueWindow, std::make_shared<ContinueData>(gm_.level(), customs));
}

void LevelFlow::GameBreak() {
    if (!gm_.isPlaying) return;
    // Leaving settles the level as if the player had waited for what was on
    // its way: the coins of the last move, and a clear that had begun.
    SettleLevel();
    if (levelWon_) {
        // Won before leaving: the run goes on at the next level with its
        // total, as Victory stored it.
        gm_.SetCount(PrefsType::level, gm_.level() + 1);
        gm_.SetCount(PrefsType::score, gm_.score());
    } else {
        gm_.SetCount(PrefsType::level, gm_.level());
        gm_.SetCount(PrefsType::score, gm_.propPanl ? gm_.propPanl->customsScore() : gm_.score());
    }
    EndLevelWork();
    gm_.isMove = false;
    gm_.DestroyCatCount = 200;
    gm_._isPopOneing = gm_._isSelectColoring = gm_._isBanClickStar = false;
    // The tiles leave quietly and pay nothing.
    if (gm_.starsShow) gm_.starsShow->DestroyRemainStars(true);
    gm_.isGameOver = true;
    gm_.SetPropUIEnabled(false);
    gm_.isBreak = true;
    gm_.ToTitle();
    CloseLevelWindows();
}

void LevelFlow::SettleLevel() {
    gm_.SettleMove();
    if (clearing_) ApplyClearBonus(clearBonus_);
}

void LevelFlow::EndLevelWork() {
    StopRecheck();
    if (rankRunning_) gm_.StopCoroutine(rankRoutine_);
    rankRunning_ = false;
    if (lostRunning_) gm_.StopCoroutine(lostRoutine_);
    lostRunning_ = false;
    gm_.EndMoveWork();
}

void LevelFlow::CloseLevelWindows() {
    if (!UIManager::IsInstantiated() && !engine::FindObjectOfType<UIManager>()) return;
    UIManager* ui = UIManager::Instance();
    for (WindowType t : {WindowType::GainPropWindow, WindowType::PassGiftBagWindow, WindowType::ContinueWindow,
                         WindowType::SettingWindow})
        if (ui->IsShowing(t) && ui->GetWindow(t)) ui->HideWindow(t);
}
