// The overlay's canvas scaler follows the screen's shape: squat screens
// (height / width below 1.35) match the height, taller ones the width. A
// screen with no size (a minimised window) changes nothing.
#pragma once
#include "engine/Component.h"

class RedPacketCanvasFix : public engine::Component {
public:
    // 1 (height) or 0 (width); -1 for a screen with no size.
    static float MatchFor(int screenWidth, int screenHeight);

    void Awake() override;
};
