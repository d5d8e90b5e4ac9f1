// The scene's bookkeeping: roots, per-frame update lists, the start queue and
// the deferred destroy queue. Engine internals; game code uses GameObject,
// Component and the free functions of GameObject.h.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {
class Component;
class GameObject;
class Transform;

namespace detail {

class World {
public:
    static World& Get();

    std::vector<Transform*>& RootTransforms() { return roots_; }
    const std::vector<GameObject*>& RootObjects();
    void RootsChanged() { rootsDirty_ = true; }

    // While building a template, components are attached without lifecycle
    // calls; ActivateTree runs Awake/OnEnable afterwards.
    void BeginBuild() { ++building_; }
    void EndBuild() { --building_; }
    bool building() const { return building_ > 0; }

    void Register(Component* c);
    void QueueStart(Component* c);
    void QueueDestroy(Object* o);
    void QueueDestroyLater(Object* o, float atTime);
    // Scaled game time of the earliest delayed destroy; infinity if none.
    float NextTimedDestroy() const;
    // Destroys now (callbacks run, references cleared); memory goes at the
    // next safe point so running loops never see freed objects.
    void DestroyNow(Object* o);

    // Inside a frame, freed memory waits for the end-of-frame sweep.
    void SetInFrame(bool v) { inFrame_ = v; }
    bool inFrame() const { return inFrame_; }

    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunDestroys();
    void BroadcastFocus(bool focus);
    void BroadcastPause(bool pause);

    // Destroys every object (tests, shutdown).
    void Clear();
    // Destroys every root not marked to survive scene loads.
    void DestroySceneObjects();

    // Safe invocation of a lifecycle callback: an exception is logged with
    // the component's name and does not stop the loop.
    template <class F>
    static void Call(Component* c, const char* what, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            LogCallbackError(c, what, e.what());
        } catch (...) {
            LogCallbackError(c, what, "unknown exception");
        }
    }
    static void LogCallbackError(Component* c, const char* what, const char* message);

private:
    void Compact();
    void FreeGraveyard();
    void DestroyGameObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);

    std::vector<Transform*> roots_;
    std::vector<GameObject*> rootObjects_;
    bool rootsDirty_ = true;
    int building_ = 0;
    std::vector<Component*> updates_, fixedUpdates_, lateUpdates_;
    std::vector<Component*> starts_;
    std::vector<std::weak_ptr<Handle>> destroyQueue_;
    struct Later {
        std::weak_ptr<Handle> handle;
        float at;
    };
    std::vector<Later> destroyLater_;
    std::vector<std::unique_ptr<Object>> graveyard_;
    bool listsDirty_ = false;
    int iterating_ = 0;
    bool inFrame_ = false;
};

}  // namespace detail
}  // namespace engine
