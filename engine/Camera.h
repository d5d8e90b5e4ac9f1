// The camera that shows world-space renderers (sprites and particles that
// sit under no canvas) and world-space canvases. Orthographic: it looks at
// its world position and shows 2 x orthographicSize world units of height.
// The default size makes one world unit one reference pixel on a
// 1080 x 1920 screen, the same scale as an overlay canvas.
#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Camera : public Component {
public:
    float orthographicSize = 960;
    Color backgroundColor{0.04f, 0.05f, 0.12f, 1};
    int depth = 0;

    // The camera tagged "MainCamera", else the first active one; null if none.
    static Camera* main();
};

}  // namespace engine
