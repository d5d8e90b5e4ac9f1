// One row of the saved-runs window: rank, level and score of a run, and
// the button that resumes it after a rewarded video.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/puzzle/RecordsData.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class RecordOption : public engine::Component {
public:
    engine::Ref<engine::ui::Text> rank;
    engine::Ref<engine::ui::Text> level;
    engine::Ref<engine::ui::Text> score;
    engine::Ref<engine::ui::Button> ad;
    RecordData data;

    void SetData(RecordData d);

    // Puts the current run (if it has a score) among the saved runs, takes
    // `chosen` out of them, writes the file and starts `chosen`.
    static void Resume(const RecordData& chosen);

    void Awake() override;
};
