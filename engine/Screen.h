// The device screen the game believes it runs on, in pixels. It is a
// logical size: the window (if any) shows it letterboxed at whatever size
// the window has, so layout and game logic never depend on the window.
#pragma once

namespace engine {

class Screen {
public:
    static int width;   // 1080 unless a device profile says otherwise
    static int height;  // 1920
    static float dpi;

    static void SetResolution(int w, int h);
};

}  // namespace engine
