// Offers to go on with a stored level or to start over. Starting over costs
// a rewarded video and puts the current run aside among the saved runs.
#pragma once

#include <memory>

#include "engine/Ref.h"
#include "game/frame/UIWindowBase.h"
#include "game/puzzle/windows/ContinueData.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class ContinueWindow : public UIWindowBase {
public:
    engine::Ref<engine::ui::Button> ad;   // new game
    engine::Ref<engine::ui::Button> ctn;  // continue
    engine::Ref<engine::ui::Text> level;
    engine::Ref<engine::ui::Text> score;
    std::shared_ptr<ContinueData> data;

    void InitView(std::shared_ptr<UIEventData> _data) override;
    void InitBtn() override;
    // Enter goes on with the stored run.
    engine::ui::Button* DefaultButton() override { return ctn ? ctn.get() : UIWindowBase::DefaultButton(); }

private:
    void NewGameButton();
    void ContinueButton();
};
