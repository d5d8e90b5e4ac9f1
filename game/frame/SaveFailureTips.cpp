#include "game/frame/SaveFailureTips.h"

#include "engine/ComponentRegistry.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/frame/TipsManager.h"

ENGINE_REGISTER_COMPONENT(SaveFailureTips);

void SaveFailureTips::Awake() {
    // Saving may have failed before this existed (the store could not be opened).
    pending_ = engine::PlayerPrefs::IsSaveFailing();
    listener_ = engine::PlayerPrefs::AddSaveListener([this](bool saved, const std::string&) {
        if (!saved) pending_ = true;
    });
}

void SaveFailureTips::Update() {
    if (!pending_) return;
    TipsManager* tips = TipsManager::Instance();
    if (!tips || tips->tipIsPlaying) return;
    tips->ShowTips(kText);
    pending_ = !tips->tipIsPlaying;  // not shown (no toast view yet): try again
}

void SaveFailureTips::OnDestroy() {
    if (listener_) engine::PlayerPrefs::RemoveSaveListener(listener_);
    listener_ = 0;
}
