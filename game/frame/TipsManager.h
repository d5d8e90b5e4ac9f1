// The one-line toast every subsystem uses for notices. A toast shows for
// about 1 s and is gone about 1.3 s after it was asked for; calls made in
// the meantime are dropped, not queued.
#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class TipsManager : public engine::Component {
public:
    static TipsManager* Instance() { return instance.get(); }

    void ShowTips(const std::string& s);

    engine::Ref<engine::ui::Image> tipsFather;  // the toast's background
    engine::Ref<engine::ui::Text> tips;         // its message
    bool tipIsPlaying = false;

protected:
    void Awake() override;

private:
    void Finish();
    static inline engine::Ref<TipsManager> instance;
};
