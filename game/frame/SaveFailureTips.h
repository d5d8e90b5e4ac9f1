// Tells the player when progress stops being saved: the toast "progress
// could not be saved" once each time saving the preferences starts failing
// (not at every retry). A toast already showing is waited for, not dropped
// into. Put one on an object that lives for the whole run.
#pragma once

#include "engine/GameObject.h"

class SaveFailureTips : public engine::Component {
public:
    static constexpr const char* kText = "progress could not be saved";

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool pending_ = false;
    int listener_ = 0;
};
