#include "app/HeadlessDemo.h"

#include <cstdio>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

namespace morvelith {

int RunHeadlessDemo(const Options& options) {
    if (options.seedGiven) engine::Random::InitState(options.seed);
    engine::Time::timeScale = options.speed;
    engine::SceneManager::LoadScene("Demo");
    int frames = options.frames >= 0 ? options.frames : 120;
    engine::Engine::RunFrames(frames, 1.0f / 60.0f);
    std::printf("demo: %d frames, game time %.2f s\n", engine::Time::frameCount, double(engine::Time::time));
    engine::Engine::Reset();
    return 0;
}

}  // namespace morvelith
