/*
 * Shows a stored run and lets the player resume it or start over. InitView keeps the data that
 * ContinueButton later passes to GameManager. Starting over happens in the video's callback, not
 * at the press.
 */
#include "game/puzzle/windows/ContinueWindow.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/puzzle/GameData.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/PuzzleADManager.h"
#include "game/puzzle/sound/SoundMan.h"

ENGINE_REGISTER_COMPONENT_DERIVED(ContinueWindow, UIWindowBase, ad, ctn, level, score);

void ContinueWindow::InitView(std::shared_ptr<UIEventData> _data) {
    data = std::dynamic_pointer_cast<ContinueData>(_data);
    // Null or foreign data becomes level 1 with score 0, so data is set once InitView has run.
    if (!data) {
        engine::Log::Error("ContinueWindow: shown without a ContinueData");
        data = std::make_shared<ContinueData>(1, 0);
    }
    if (level) level->text = engine::ToString(data->level);
    if (score) score->text = engine::ToString(data->score);
}

void ContinueWindow::InitBtn() {
    UIWindowBase::InitBtn();
    if (ad) ad->onClick.AddListener([this] { NewGameButton(); });
    if (ctn) ctn->onClick.AddListener([this] { ContinueButton(); });
}

void ContinueWindow::NewGameButton() {
    CloseWindow();
    engine::Log::Info("广告,并开始新游戏");
    SoundMan::PlayEffect("按钮");
    // The callback captures nothing from the window, which is already closing, and asks for
    // GameManager only when it runs.
    PuzzleADManager::Instance()->ShowRewardVideo(
        "Card",
        [] {
            GameManager* g = GameManager::Instance();
            // A run without points is not worth a record. Level and score are read before
            // NewGame() begins another run.
            if (g->score() != 0) {
                RecordsData records = GameData::ReadRecords();
                records.Add({g->level(), g->score(), 0});
                GameData::WriteRecords(&records);
            }
            g->NewGame();
        },
        true);
}

void ContinueWindow::ContinueButton() {
    SoundMan::PlayEffect("按钮");
    CloseWindow();
    GameManager* g = GameManager::Instance();
    const int lv = data ? data->level : g->level();
    const int sc = data ? data->score : g->score();
    // During play without a break there is nothing to resume, so the button only closes the
    // window. With a break the shown level and score are restored; with neither, GameManager
    // continues from its own state.
    if (g->isPlaying) {
        if (g->isBreak) g->ContinueGame(lv, sc);
        return;
    }
    if (g->isBreak) g->ContinueGame(lv, sc);
    else g->ContinueGame();
}
