#include "app/HeadlessDemo.h"

#include <cmath>
#include <cstdio>

#include "app/AppSession.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/render/FrameRenderer.h"

namespace morvelith {

int RunHeadless(const Options& options) {
    AppSession session;
    if (!session.Start(options)) return 1;
    engine::SceneManager::LoadScene(options.scene);
    const float dt = 1.0f / 60.0f;
    int frames = options.frames >= 0 ? options.frames
                 : options.seconds >= 0 ? int(std::ceil(options.seconds / dt - 1e-4))
                                        : 120;
    engine::Engine::RunFrames(frames, dt);
    std::printf("headless: scene %s, %d frames, game time %.2f s\n", engine::SceneManager::activeSceneName().c_str(),
                engine::Time::frameCount, double(engine::Time::time));
    int rc = 0;
    if (!options.screenshot.empty()) {
        auto renderer = engine::render::FrameRenderer::CreateOffscreen(540, 960);
        if (renderer) {
            renderer->Render();
            if (renderer->SavePng(options.screenshot))
                std::printf("screenshot: %s (%dx%d, %s)\n", options.screenshot.c_str(), renderer->width(),
                            renderer->height(), renderer->backendName().c_str());
            else
                rc = 1;
        } else {
            rc = 1;
        }
        if (rc) std::fprintf(stderr, "morvelith: the screenshot could not be written\n");
    }
    return rc;
}

}  // namespace morvelith
