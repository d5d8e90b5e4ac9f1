// Sizes a full-screen background picture to cover its canvas, keeping the
// picture's aspect ratio (the overflow is cropped by the screen edges). A
// canvas or picture with no size (a minimised window) changes nothing.
#pragma once

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Routine.h"

class ImageAutoSize : public engine::Component {
public:
    // The size that covers `canvas` with a picture of size `picture`.
    static engine::Vector2 CoverSize(engine::Vector2 canvas, engine::Vector2 picture);

protected:
    void Start() override;

private:
    engine::Routine Fit();
    void Apply();
};
