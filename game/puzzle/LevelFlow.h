// The life of a level, the game controller's part that starts and ends
// levels: the way into one (a new game, the continue window, a stored run),
// its start and board generation, the no-move countdown, the clear and its
// bonus, victory with its celebration, failure with its "No more moves",
// and leaving it for the title. GameManager owns one and passes its level
// operations on to it; the state the other parts read (isBreak, targetScore,
// isRecheck, isAD, ...) stays on the controller. Timers count fixed steps
// (50 per second).
#pragma once

#include <memory>

#include "engine/Routine.h"

class GameManager;
class StarsShow;

class LevelFlow {
public:
    explicit LevelFlow(GameManager& game) : gm_(game) {}
    LevelFlow(const LevelFlow&) = delete;
    LevelFlow& operator=(const LevelFlow&) = delete;

    // How long "No more moves" shows before a lost level offers its retry.
    static constexpr int kLostMomentSteps = 80;

    void Play();
    void NewGame();
    void ContinueGame();
    void ContinueGame(int level, int score);
    void NewLevelA();
    void NewLevelB();
    void StartIntro();
    void GameBreak();
    void recheckGameOver();
    void BeginClear(int bonus);
    void ApplyClearBonus(int bonus);
    void CheckGameVictoryFailure();
    void Victory();
    void Failure();
    int LevelSerial() const { return levelSerial_; }

private:
    // The countdown's last check waits until nothing of the level is still
    // on its way (a move, its flyers, a prop waiting for its tile).
    bool CountdownMayEnd() const;
    void StopRecheck();
    // What leaving owes the player: what the last move still owes, and the
    // bonus of a clear that has begun.
    void SettleLevel();
    // Stops everything the level scheduled (countdown, celebration, the drop
    // and shift sequence, flyers, the colour bar).
    void EndLevelWork();
    void CloseLevelWindows();

    engine::Routine RecheckCountdown(std::shared_ptr<StarsShow> board);
    engine::Routine rankClear();
    engine::Routine LostMoment(int customs);

    GameManager& gm_;
    engine::Coroutine recheckRoutine_;
    engine::Coroutine rankRoutine_;
    engine::Coroutine lostRoutine_;
    bool recheckRunning_ = false;
    bool rankRunning_ = false;
    bool lostRunning_ = false;
    int levelSerial_ = 0;
    bool clearing_ = false;  // the clear's bonus is still owed
    bool levelWon_ = false;  // Victory stored this level as won
    int clearBonus_ = 0;
    engine::WaitForFixedUpdate fUpdate;
};
