#include "game/puzzle/bot/PuzzleBot.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/GameObject.h"
#include "engine/input/TestInput.h"
#include "engine/ui/Button.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/frame/UIManager.h"
#include "game/frame/uiframework/GameUIManager.h"
#include "game/rewards/overseas/Abroad2AutoWindow.h"
#include "game/rewards/overseas/Abroad2BubbleWindow.h"
#include "game/rewards/overseas/Abroad2GetCoinWindow.h"
#include "game/rewards/overseas/Abroad2GetMoneyWindow.h"
#include "game/puzzle/board/Cat.h"
#include "game/puzzle/windows/ContinueData.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/board/StarsShow.h"
#include "game/puzzle/windows/StartPanel.h"

namespace {

int Score(int n) { return 5 * n * n; }

// Shown at full size: a window still opening takes no taps yet.
bool Opened(const vesk::uiframework::WindowBase& w) {
    return w.isOpen() && w.mPanelRoot && w.mPanelRoot->activeInHierarchy() &&
           (!w.mAnimRoot || w.mAnimRoot->localScale.x > 0.99f);
}

bool TapButton(engine::ui::Button* b) {
    if (!b || !b->gameObject()->activeInHierarchy() || !b->IsInteractable()) return false;
    engine::input::TestInput::Click(b->gameObject());
    return true;
}

}  // namespace

bool PuzzleBot::HandleRewards() {
    using vesk::uiframework::GameUIManager;
    if (GameUIManager::mTypeScreens.empty()) return false;
    GameUIManager* ui = GameUIManager::GetInstance();
    for (auto claim : {std::static_pointer_cast<Abroad2ClaimWindow>(ui->GetUI<Abroad2GetMoneyWindow>()),
                       std::static_pointer_cast<Abroad2ClaimWindow>(ui->GetUI<Abroad2GetCoinWindow>())}) {
        if (!claim) continue;
        // Every reward is taken; the window closes with the claim's answer.
        if (Opened(*claim) && !claim->claiming() && claim->view() && TapButton(claim->view()->getBtn.get())) ++claims;
        return true;
    }
    if (auto bubbles = ui->GetUI<Abroad2BubbleWindow>()) {
        if (bubbles.get() != bubbleWindow_) {
            bubbleWindow_ = bubbles.get();
            cardsTried_.clear();
        }
        if (!Opened(*bubbles) || !Abroad2BubbleWindow::canNext) return true;
        for (auto& card : bubbles->cards()) {
            if (!card || card->status == 1 || !card->canClick || card->isActive) continue;
            if (std::find(cardsTried_.begin(), cardsTried_.end(), card->id) != cardsTried_.end()) continue;
            cardsTried_.push_back(card->id);
            engine::input::TestInput::Click(card->gameObject());
            ++cardsTurned;
            return true;
        }
        // Every card tried (a round the server pays nothing for): done.
        bool dealt = true;
        for (auto& card : bubbles->cards()) dealt = dealt && card && card->canClick && !card->isActive;
        if (dealt && bubbles->view()) TapButton(bubbles->view()->closeBtn.get());
        return true;
    }
    if (auto overlay = ui->GetUI<Abroad2AutoWindow>(); overlay && overlay->view() && overlay->view()->bubblePlane) {
        Abroad2BubblePlane* bubble = overlay->view()->bubblePlane.get();
        if (bubble->isShowing()) TapButton(bubble->mainBtn.get());
    }
    return false;
}

int PuzzleBot::ChooseMove(const StarsPosition& board) {
    std::array<GroupResult, StarsPosition::kMaxGroups> groups;
    std::array<GroupResult, StarsPosition::kMaxGroups> next;
    const int count = board.NextGenerateMove(groups);
    int best = -1;
    long bestValue = std::numeric_limits<long>::min();
    for (int i = 0; i < count; ++i) {
        const GroupResult& g = groups[i];
        StarsPosition after = board;
        after.DoPop(g);
        after.DoMoveToLeft();
        const int followers = after.NextGenerateMove(next);
        int bestNext = 0;
        for (int k = 0; k < followers; ++k) bestNext = std::max(bestNext, next[k][kGroupCountIndex]);
        // Big groups now and a big one waiting; a board left without moves
        // scores no further.
        const long value = long(Score(g[kGroupCountIndex])) + long(Score(bestNext)) + (followers > 0 ? followers : -50);
        if (value > bestValue) {
            bestValue = value;
            best = g[0];
        }
    }
    return best;
}

int PuzzleBot::levelsWon() const {
    int n = 0;
    for (auto& r : results) n += r.won ? 1 : 0;
    return n;
}

void PuzzleBot::Finish(const LevelResult& r) {
    results.push_back(r);
    if (onLevel) onLevel(r);
}

void PuzzleBot::ResumeHere() {
    started_ = true;
    // Windows opened before the bot took over are handled if still showing.
    windowsSeen_ = 0;
}

void PuzzleBot::HandleWindows(GameManager* g) {
    if (!UIManager::IsInstantiated()) return;
    auto& requests = UIManager::Instance()->requests;
    for (; windowsSeen_ < requests.size(); ++windowsSeen_) {
        const UIManager::Request req = requests[windowsSeen_];
        if (!req.show || !UIManager::Instance()->IsShowing(req.type)) continue;
        switch (req.type) {
            case WindowType::ContinueWindow:
                // The bot always starts over.
                UIManager::Instance()->HideWindow(req.type);
                g->NewGame();
                break;
            default:
                // The gift window of a level start starts the intro as it closes.
                UIManager::Instance()->HideWindow(req.type);
                break;
        }
    }
}

void PuzzleBot::Step() {
    if (finished_ || !GameManager::IsInstantiated()) return;
    GameManager* g = GameManager::Instance();
    HandleWindows(g);
    if (HandleRewards()) return;

    if (!g->isPlaying) {
        if (started_) return;
        // The title screen: press play once it shows (a fresh device starts
        // a new game).
        if (g->startPanl && g->startPanl->play) {
            if (!g->startPanl->play->gameObject()->activeInHierarchy()) return;
            engine::input::TestInput::Click(g->startPanl->play->gameObject());
        } else {
            g->Play();
        }
        started_ = true;
        HandleWindows(g);
        return;
    }

    if (g->level() != level_) {
        if (stopAtNextLevel_) {
            finished_ = true;
            return;
        }
        level_ = g->level();
        target_ = g->targetScore;
        wonThisLevel_ = false;
    }
    // A lost level goes back to its start score: the result is the score
    // the level reached.
    if (!g->isBreak) reached_ = g->score();
    // A won level stores the next level before its celebration.
    if (!wonThisLevel_ && engine::PlayerPrefs::GetInt("level", 1) == level_ + 1) {
        wonThisLevel_ = true;
        Finish({level_, target_, engine::PlayerPrefs::GetInt("score", 0), true});
        if (maxLevels > 0 && levelsWon() >= maxLevels) stopAtNextLevel_ = true;
        return;
    }
    if (wonThisLevel_ || !g->IsBoardIdle()) return;

    StarsShow* board = g->starsShow.get();
    const int p = ChooseMove(board->catPosition);
    if (p < 0) {
        // No group left: the countdown decides; a stopped board is a loss.
        if (g->isGameOver && g->isBreak) {
            Finish({level_, target_, reached_, false});
            finished_ = true;
        }
        return;
    }
    if (Cat* tile = board->TileAt(p)) {
        GroupResult group;
        taps.push_back(board->catPosition.GetBlackByPoint(p, group));
        // A finger on the tile's centre, through the event system.
        engine::input::TestInput::ClickAt(engine::input::TestInput::ScreenCenterOf(tile->gameObject()));
        ++moves;
    }
}
