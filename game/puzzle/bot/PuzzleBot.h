// A player for headless runs, tests and benchmarks: it starts a new game
// from the title screen and, whenever the board is idle, taps the group that
// scores best over the next two moves. It closes the windows a level opens
// the way a player would, claims every money or gold reward offered, taps
// the floating bubble when it shows and turns its cards, and stops when a
// level is lost or a number of levels is won. Tiles and buttons are tapped
// through the real pointer path.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/puzzle/board/StarsPosition.h"

class GameManager;

class PuzzleBot {
public:
    struct LevelResult {
        int level = 0;
        int target = 0;
        int score = 0;
        bool won = false;
    };

    // Stop after this many won levels (-1: until a level is lost).
    int maxLevels = -1;
    // Called once per finished level.
    std::function<void(const LevelResult&)> onLevel;

    // One look at the game; call once per frame.
    void Step();
    bool finished() const { return finished_; }

    std::vector<LevelResult> results;
    int levelsWon() const;
    int moves = 0;

    // Takes over a game already running, with the windows still showing.
    void ResumeHere();
    // Size of every group tapped, in order.
    std::vector<int> taps;
    int claims = 0;      // reward claims pressed
    int cardsTurned = 0;  // bubble cards pressed

    // Best group to tap on this board (its first cell), or -1 when none.
    static int ChooseMove(const StarsPosition& board);

private:
    void HandleWindows(GameManager* g);
    // True while a reward window holds the board.
    bool HandleRewards();
    void Finish(const LevelResult& r);

    bool started_ = false;
    bool finished_ = false;
    bool stopAtNextLevel_ = false;
    int level_ = 0;
    int target_ = 0;
    bool wonThisLevel_ = false;
    int reached_ = 0;  // the score of the level being played
    size_t windowsSeen_ = 0;
    const void* bubbleWindow_ = nullptr;  // the bubble window whose cards are counted
    std::vector<int> cardsTried_;
};
