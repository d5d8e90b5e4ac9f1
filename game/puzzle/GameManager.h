// The game controller: the eleven persisted counters, the switch between the
// title screen and the game screen, the life of a level (start, board
// generation, play, the no-move countdown, victory, failure, leaving), tap
// routing by prop mode, the score and its multiplier, the drop and shift
// sequence after every move, the back key and the game-pass request cycle.
// Timers count fixed steps (50 per second).
#pragma once

#include <array>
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

class GameManager : public VeskGames::Singleton::SingletonComponent<GameManager> {
public:
    // Set in the scene.
    engine::Ref<StartPanel> startPanl;
    engine::Ref<PropPanel> propPanl;
    engine::Ref<GamePanel> gamePanl;
    engine::TemplatePtr textAnimObj;
    engine::Ref<engine::Transform> frame;

    engine::TemplatePtr _selectColor;
    float sizeScale = 0.00625f;
    bool isFirstTime = false;
    bool isPlaying = false;
    bool isBreak = false;
    bool isMove = false;
    std::array<int, kPrefsTypeCount> ppsDic{};
    std::vector<engine::Ref<ScoreAnimScript>> _scores;
    std::shared_ptr<StarsShow> starsShow;
    int targetScore = 0;
    int maxScore = 0;
    int scoreMul = 1;
    bool bgMusic = false, shake = false, keypadTone = false;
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

    // Counters.
    int coinCount() const { return ppsDic[int(PrefsType::coinCount)]; }
    int level() const { return ppsDic[int(PrefsType::level)]; }
    int score() const { return ppsDic[int(PrefsType::score)]; }
    int giftLevel() const { return ppsDic[int(PrefsType::giftLevel)]; }
    int randomCount() const { return ppsDic[int(PrefsType::randomCount)]; }
    int selectColorCount() const { return ppsDic[int(PrefsType::selectColorCount)]; }
    int popOneCount() const { return ppsDic[int(PrefsType::popOneCount)]; }
    int coinAddCount() const { return ppsDic[int(PrefsType::coinAddCount)]; }
    bool BgMusic() const { return bgMusic; }
    bool Shake() const { return shake; }
    bool KeypadTone() const { return keypadTone; }

    void SetCount(PrefsType type, int count);
    void AddOrSubCount(PrefsType type, int delta);
    int GetCount(PrefsType type) const { return ppsDic[int(type)]; }
    void setBool(PrefsType type, bool isOn);

    void SetScore(int value, bool isRightNow);
    void AddScore(int value, bool isRightNow);
    void SetScoreMul(int mul);

    // Flow.
    void Play();
    void NewGame();
    void ContinueGame();
    void ContinueGame(int level, int score);
    void NewLevelA();
    void NewLevelB();
    void GameBreak();
    void CheckGameVictoryFailure();
    void Victory();
    void Failure();
    void recheckGameOver();
    void ToTitle();
    void ToStartPanel();
    void ToGamePanel();
    // The level intro; its end generates the board.
    void StartIntro();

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
    // Counts the levels started in this run; what a level schedules for
    // later checks it is still the level it was made for.
    int LevelSerial() const { return levelSerial_; }
    // The select-colour bar while it is open, else null.
    engine::GameObject* SelectColorBar() const { return selectBar_.get(); }
    void CloseSelectColorBar();
    // An armed pop-one or recolour (and its open bar) that has not acted is
    // given back; the end of the level's countdown does this.
    void DisarmProps();
    // How long "No more moves" shows before a lost level offers its retry.
    static constexpr int kLostMomentSteps = 80;

    // The end-of-level clear: the bonus is owed from BeginClear until it is
    // paid once (by the clear's last tile, or at once when leaving).
    void BeginClear(int bonus);
    void ApplyClearBonus(int bonus);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

protected:
    void AwakeValidly() override;

private:
    void Pop(engine::GameObject* obj);
    void PopOneHandler(engine::GameObject* obj);
    void CreateSelectColorBar(engine::GameObject* obj);
    void FitFrame();
    void CompleteMove();
    void DropQueuedFlyers();
    bool HudActive() const;
    // The countdown's last check waits until nothing of the level is still
    // on its way (a move, its flyers, a prop waiting for its tile).
    bool CountdownMayEnd() const;
    void StopRecheck();
    // What leaving owes the player: coins of the pops and flyers still on
    // their way, and the bonus of a clear that has begun.
    void SettleLevel();
    // Stops everything the level scheduled (countdown, celebration, the drop
    // and shift sequence, flyers, the colour bar).
    void EndLevelWork();
    void CloseLevelWindows();
    bool BackPressed();

    engine::Routine PlayScores();
    engine::Routine RecheckCountdown(std::shared_ptr<StarsShow> board);
    engine::Routine rankClear();
    engine::Routine PopRedCooldown(int seconds);
    engine::Routine LostMoment(int customs);

    engine::Coroutine scoreRoutine_;
    engine::Coroutine cooldownRoutine_;
    engine::Coroutine recheckRoutine_;
    engine::Coroutine rankRoutine_;
    bool scoreRoutineRunning_ = false;
    bool recheckRunning_ = false;
    bool rankRunning_ = false;
    engine::Coroutine lostRoutine_;
    bool lostRunning_ = false;
    BackKey::Hook backKey_;
    engine::Sequence moveSeq_;
    engine::Ref<engine::GameObject> selectBar_;
    int levelSerial_ = 0;
    bool clearing_ = false;   // the clear's bonus is still owed
    bool levelWon_ = false;   // Victory stored this level as won
    int clearBonus_ = 0;
    std::vector<engine::Ref<ScoreAnimScript>> flying_;
    engine::WaitForFixedUpdate fUpdate;
    engine::WaitForSeconds ws{0.02f};
};
