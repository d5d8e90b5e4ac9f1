// The game controller, the facade the rest of the game calls: the switch
// between the title screen and the game screen, tap routing by prop mode,
// the score and its multiplier, the drop and shift sequence after every
// move, the score flyers, the back key and the game-pass request cycle. Its
// two other parts are its own: the counters and their persistence
// (GameCounters, a base, so the counters are its members) and the life of
// a level (LevelFlow: start, countdown, victory, failure, leaving), whose
// operations it passes on under the names it has always had.
// Timers count fixed steps (50 per second).
#pragma once

#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/tween/DOTween.h"
#include "game/frame/BackKey.h"
#include "game/frame/SingletonComponent.h"
#include "game/puzzle/GameCounters.h"
#include "game/puzzle/LevelFlow.h"
#include "game/puzzle/PrefsType.h"

class Cat;
class GamePanel;
class PropPanel;
class ScoreAnimScript;
class StarsShow;
class StartPanel;
namespace vesk {
class GCBase;
}

class GameManager : public VeskGames::Singleton::SingletonComponent<GameManager>, public GameCounters {
public:
    // Set in the scene.
    engine::Ref<StartPanel> startPanl;
    engine::Ref<PropPanel> propPanl;
    engine::Ref<GamePanel> gamePanl;
    engine::TemplatePtr textAnimObj;
    engine::Ref<engine::Transform> frame;

    engine::TemplatePtr _selectColor;
    float sizeScale = 0.00625f;
    bool isPlaying = false;
    bool isBreak = false;
    bool isMove = false;
    std::vector<engine::Ref<ScoreAnimScript>> _scores;
    std::shared_ptr<StarsShow> starsShow;
    int targetScore = 0;
    int scoreMul = 1;
    bool _isSelectColoring = false, _isBanClickStar = false, _isPopOneing = false;
    bool isGameOver = true;
    int starTweenShowCount = 0;
    // Tiles of the current move still to pop; 200 means no move is pending.
    int DestroyCatCount = 200;
    bool isRecheck = true;
    bool isAD = false;
    float size = 1;
    bool ispopred = true;
    bool corSaret = false;
    bool isInit = false;

    // The counters (coinCount(), level(), SetCount, setBool, ...) are GameCounters'.

    // The score shown during a level; the stored one stays the level-start
    // score until the level ends.
    void SetScore(int value, bool isRightNow);
    void AddScore(int value, bool isRightNow);
    void SetScoreMul(int mul);

    // The life of a level (LevelFlow).
    void Play() { flow_.Play(); }
    void NewGame() { flow_.NewGame(); }
    void ContinueGame() { flow_.ContinueGame(); }
    void ContinueGame(int level, int score) { flow_.ContinueGame(level, score); }
    void NewLevelA() { flow_.NewLevelA(); }
    void NewLevelB() { flow_.NewLevelB(); }
    // Leaving a level for the title (the settings' return button).
    void GameBreak() { flow_.GameBreak(); }
    void CheckGameVictoryFailure() { flow_.CheckGameVictoryFailure(); }
    void Victory() { flow_.Victory(); }
    void Failure() { flow_.Failure(); }
    // The no-move countdown (4 s, held while isAD).
    void recheckGameOver() { flow_.recheckGameOver(); }
    // The level intro; its end generates the board.
    void StartIntro() { flow_.StartIntro(); }
    // The end-of-level clear: the bonus is owed from BeginClear until it is
    // paid once (by the clear's last tile, or at once when leaving).
    void BeginClear(int bonus) { flow_.BeginClear(bonus); }
    void ApplyClearBonus(int bonus) { flow_.ApplyClearBonus(bonus); }
    // Counts the levels started in this run; what a level schedules for
    // later checks it is still the level it was made for.
    int LevelSerial() const { return flow_.LevelSerial(); }
    // How long "No more moves" shows before a lost level offers its retry.
    static constexpr int kLostMomentSteps = LevelFlow::kLostMomentSteps;

    void ToTitle();
    void ToStartPanel();
    void ToGamePanel();

    // Board hooks.
    void MouseDownStarHandler(engine::GameObject* obj);
    void SetStarTweenShowCount(int value);
    void addScoreAnim(ScoreAnimScript* flyer);
    void SetIsGameOver(bool value);
    void SetPropUIEnabled(bool value);
    void ChangeStarColor(Cat* cat, int targetCor);
    void PropRandom();
    void PropSelectColor();
    void PropPopOne();
    void PropCoinAdd();
    void ReLoadTime();
    engine::Tween GetDown(Cat* cat, bool isLeft);
    engine::Tween GetLeft(Cat* cat, bool isDown);

    // After every move: the domestic economy's envelope check and gold drop
    // (at the popped group), or the overseas game pass.
    void CheckRewards();
    // A reward claim window or an envelope is on screen: no level ends behind it.
    static bool RewardHoldsLevel();
    // Game-pass request cycle.
    void CheckPopRed();
    void receiveGamePass(vesk::GCBase* gcBase);

    // Flyers between Play and Complete (cancelled when a level is left).
    void FlyerStarted(ScoreAnimScript* flyer);
    void FlyerEnded(ScoreAnimScript* flyer);

    // Idle: the board has fully appeared, no move, prop, bar or shuffle
    // flight is pending.
    bool IsBoardIdle() const;
    // Idle and every flyer of the last move has landed.
    bool IsQuiet() const;
    // A prop may act now: the level is playing, its board has appeared and
    // nothing moves (props waiting for their tile are the HUD's concern).
    bool CanUseProps() const;
    // The select-colour bar while it is open, else null.
    engine::GameObject* SelectColorBar() const { return selectBar_.get(); }
    void CloseSelectColorBar();
    // An armed pop-one or recolour (and its open bar) that has not acted is
    // given back; the end of the level's countdown does this.
    void DisarmProps();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

protected:
    void AwakeValidly() override;
    void OnCountChanged(PrefsType type, int count) override;
    void OnSwitchChanged(PrefsType type, bool isOn) override;

private:
    friend class LevelFlow;

    void Pop(engine::GameObject* obj);
    void PopOneHandler(engine::GameObject* obj);
    void CreateSelectColorBar(engine::GameObject* obj);
    void FitFrame();
    void CompleteMove();
    void DropQueuedFlyers();
    bool HudActive() const;
    // A move, its flyers or a shuffle flight are still on their way.
    bool MoveOnItsWay() const;
    // What the last move still owes when its level is left: the coins of
    // the pops and flyers on their way, paid at once; the flyers go.
    void SettleMove();
    // Stops the drop and shift sequence and the queued flyers, and closes
    // the colour bar.
    void EndMoveWork();
    bool BackPressed();

    engine::Routine PlayScores();
    engine::Routine PopRedCooldown(int seconds);

    LevelFlow flow_{*this};
    engine::Coroutine scoreRoutine_;
    engine::Coroutine cooldownRoutine_;
    bool scoreRoutineRunning_ = false;
    BackKey::Hook backKey_;
    engine::Sequence moveSeq_;
    engine::Ref<engine::GameObject> selectBar_;
    engine::Vector3 lastPopPosition_{};
    std::vector<engine::Ref<ScoreAnimScript>> flying_;
    engine::WaitForFixedUpdate fUpdate;
    engine::WaitForSeconds ws{0.02f};
};
