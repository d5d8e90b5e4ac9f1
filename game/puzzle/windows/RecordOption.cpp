#include "game/puzzle/windows/RecordOption.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/UIManager.h"
#include "game/puzzle/GameData.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/PuzzleADManager.h"
#include "game/puzzle/sound/SoundMan.h"

ENGINE_REGISTER_COMPONENT(RecordOption, rank, level, score, ad);

void RecordOption::Awake() {
    if (!ad) return;
    ad->onClick.AddListener([this] {
        // The first click closes the list; a second one while it shrinks
        // would ask for a second video and resume the run twice.
        if (!UIManager::Instance()->IsShowing(WindowType::RecordsWindow)) return;
        SoundMan::PlayEffect("按钮");
        // The row may be reused for another run before the video closes;
        // the run is the one shown at the click.
        const RecordData chosen = data;
        PuzzleADManager::Instance()->ShowRewardVideo("Card", [chosen] { Resume(chosen); }, true);
    });
}

void RecordOption::SetData(RecordData d) {
    data = d;
    if (rank) rank->text = engine::ToString(d.rank);
    if (level) level->text = engine::ToString(d.level);
    if (score) score->text = engine::ToString(d.score);
}

void RecordOption::Resume(const RecordData& chosen) {
    RecordsData records = GameData::ReadRecords();
    auto& list = records.list;

    // Where the chosen run sits in the file: the same entry as shown, or the
    // first one of that level and score if the ranks were changed since.
    auto at = std::find(list.begin(), list.end(), chosen);
    if (at == list.end())
        at = std::find_if(list.begin(), list.end(),
                          [&](const RecordData& r) { return r.level == chosen.level && r.score == chosen.score; });
    long index = at == list.end() ? -1 : long(at - list.begin());

    GameManager* g = GameManager::Instance();
    if (g->score() != 0) {
        const RecordData current{g->level(), g->score(), 0};
        // Add inserts before the first lower score: at or above the chosen
        // run, that pushes it one place down.
        const long insertAt = long(std::find_if(list.begin(), list.end(),
                                                [&](const RecordData& r) { return r.score < current.score; }) -
                                   list.begin());
        records.Add(current);
        if (index >= 0 && insertAt <= index) ++index;
    }

    if (index >= 0) {
        list.erase(list.begin() + index);
        for (auto it = list.begin() + index; it != list.end(); ++it) it->rank -= 1;
    } else {
        engine::Log::Warning(engine::Concat("RecordOption: the run of level ", chosen.level, " and score ",
                                            chosen.score, " is no longer saved"));
    }
    GameData::WriteRecords(&records);
    g->ContinueGame(chosen.level, chosen.score);
}
