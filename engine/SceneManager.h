// Scene loading: a scene is the resource "Scenes/<name>.scene". Loading
// destroys every root not marked DontDestroyOnLoad, builds the new roots and
// then tells the sceneLoaded listeners. Called outside a frame it loads at
// once; inside a frame, at the end of that frame.
#pragma once
#include <functional>
#include <string>

#include "engine/detail/ForEach.h"

namespace engine {

class SceneManager {
public:
    using Listener = std::function<void(const std::string& sceneName)>;

    static void LoadScene(const std::string& name);
    static const std::string& activeSceneName();
    static int AddSceneLoaded(Listener l);
    static void RemoveSceneLoaded(int id);

    // Engine loop: runs a load requested during the frame.
    static void ProcessPendingLoad();
    static void Reset();
};

// Functions that run once, before the first scene's components are created
// (trackers and handlers that set themselves up at load time).
class LoadTimeHooks {
public:
    static bool Add(void (*fn)());
    static void RunOnce();
    static void ResetForTests();
};

}  // namespace engine

#define ENGINE_RUN_AT_LOAD(fn) \
    static const bool ENGINE_PP_CAT(engine_load_hook_, __COUNTER__) = ::engine::LoadTimeHooks::Add(fn)
