// Picks the canvas scaler's width/height match from the screen's shape:
// squat screens (height/width up to 1.35) match height, taller ones blend
// width and height half each.
#pragma once

#include "engine/GameObject.h"

class CanvasScaleFix : public engine::Component {
public:
    static float MatchFor(int screenWidth, int screenHeight);

protected:
    void Awake() override;
};
