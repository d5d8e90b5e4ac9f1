/*
 * Replaces the current scene's objects with those of a named scene and tells the listeners. A
 * request made inside a frame only stores its name, which ProcessPendingLoad picks up later; a
 * second request in that frame overwrites the first.
 */
#include "engine/SceneManager.h"

#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/detail/World.h"

namespace engine {

namespace {
struct State {
    std::string active;
    std::string pending;
    bool hasPending = false;
    bool inFrame = false;
    std::vector<std::pair<int, SceneManager::Listener>> listeners;
    int nextId = 1;
};
// Created on first use, so it is ready for callers that run during static initialisation.
State& St() {
    static State* s = new State();
    return *s;
}
struct Hooks {
    std::vector<void (*)()> fns;
    bool ran = false;
};
Hooks& H() {
    static Hooks* h = new Hooks();
    return *h;
}

void LoadNow(const std::string& name) {
    // Loaded before anything is destroyed: if it fails, the current scene stays as it is.
    TemplatePtr scene = Resources::LoadScene("Scenes/" + name);
    if (!scene) {
        Log::Error("SceneManager: scene \"" + name + "\" could not be loaded");
        return;
    }
    LoadTimeHooks::RunOnce();
    detail::World::Get().DestroySceneObjects();
    // Set before the build, so an Awake in the new scene already reads the new name.
    St().active = name;
    BuildScene(scene);
    auto listeners = St().listeners;  // a listener may add or remove others
    for (auto& [id, l] : listeners) l(name);
}
}  // namespace

void SceneManager::LoadScene(const std::string& name) {
    if (detail::World::Get().inFrame()) {
        St().pending = name;
        St().hasPending = true;
    } else {
        LoadNow(name);
    }
}

const std::string& SceneManager::activeSceneName() { return St().active; }

int SceneManager::AddSceneLoaded(Listener l) {
    int id = St().nextId++;
    St().listeners.emplace_back(id, std::move(l));
    return id;
}

void SceneManager::RemoveSceneLoaded(int id) { std::erase_if(St().listeners, [id](auto& p) { return p.first == id; }); }

void SceneManager::ProcessPendingLoad() {
    if (!St().hasPending) return;
    St().hasPending = false;
    LoadNow(St().pending);
}

// nextId is kept, so an old id cannot remove a listener added later.
void SceneManager::Reset() {
    St().active.clear();
    St().hasPending = false;
    St().listeners.clear();
}

bool LoadTimeHooks::Add(void (*fn)()) {
    H().fns.push_back(fn);
    return true;
}

void LoadTimeHooks::RunOnce() {
    if (H().ran) return;
    // Set first, so a hook that loads a scene does not start the hooks again.
    H().ran = true;
    for (auto fn : H().fns) fn();
}

void LoadTimeHooks::ResetForTests() { H().ran = false; }

namespace {
const bool resetHook = Engine::AddResetHook(&SceneManager::Reset);
}  // namespace

}  // namespace engine
