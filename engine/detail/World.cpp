/*
 * Runs component callbacks and destroys objects through one World. Register and QueueStart fill
 * the lists that the Run passes walk; Destroy only queues handles, which RunDestroys later turns
 * into DestroyNow calls. Destruction has two stages: the object is disabled, told and detached,
 * then kept in graveyard_ until its memory is released. Compact must run before FreeGraveyard,
 * because it reads the dead components to take them out of the lists.
 */
#include "engine/detail/World.h"

#include <algorithm>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

const std::vector<GameObject*>& SceneRoots() { return detail::World::Get().RootObjects(); }

void Destroy(Object* object) {
    if (object) detail::World::Get().QueueDestroy(object);
}

void Destroy(Object* object, float delaySeconds) {
    if (!object) return;
    if (delaySeconds <= 0)
        Destroy(object);
    else
        detail::World::Get().QueueDestroyLater(object, Time::time + delaySeconds);
}

void DestroyImmediate(Object* object) {
    if (object) detail::World::Get().DestroyNow(object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The mark goes on the root because DestroySceneObjects looks only at roots, so naming a child
    // keeps the whole tree it belongs to.
    object->transform()->root()->gameObject()->InternalSetSurvivor();
}

namespace detail {

World& World::Get() {
    static World* w = new World();  // lives to the end; Clear() empties it
    return *w;
}

const std::vector<GameObject*>& World::RootObjects() {
    // Refilled only when marked dirty. Callers get a reference to this cache, so Clear and
    // DestroySceneObjects copy from it before they destroy anything.
    if (rootsDirty_) {
        rootObjects_.clear();
        for (Transform* t : roots_) rootObjects_.push_back(t->gameObject());
        rootsDirty_ = false;
    }
    return rootObjects_;
}

void World::Register(Component* c) {
    uint8_t cb = c->callbacks();
    if (cb & Component::kUpdate) updates_.push_back(c);
    if (cb & Component::kFixedUpdate) fixedUpdates_.push_back(c);
    if (cb & Component::kLateUpdate) lateUpdates_.push_back(c);
}

void World::QueueStart(Component* c) {
    c->InternalSetQueued(true);
    starts_.push_back(c);
}

// Queues the handle and not the pointer, so an object destroyed before the sweep is skipped there,
// and queuing one twice destroys it once.
void World::QueueDestroy(Object* o) { destroyQueue_.push_back(o->handle()); }

void World::QueueDestroyLater(Object* o, float atTime) { destroyLater_.push_back({o->handle(), atTime}); }

float World::NextTimedDestroy() const {
    // Infinity is the answer when nothing is waiting.
    float next = std::numeric_limits<float>::infinity();
    for (const Later& l : destroyLater_) next = std::min(next, l.at);
    return next;
}

void World::LogCallbackError(Component* c, const char* what, const char* message) {
    Log::Exception(std::string(what) + " of " + c->DescribeForLog() + " threw: " + message, CaptureStackTrace(2));
}

namespace {
template <class Pred>
void ForEachLive(std::vector<Component*>& list, int& iterating, Pred call) {
    // While this is above zero, DestroyNow and RunDestroys neither shrink the lists nor free
    // memory, so the index and the pointers stay good. A component destroyed during the pass keeps
    // its slot and is skipped by the destroying() test.
    ++iterating;
    // Index loop: components added meanwhile are appended and not started yet.
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (c->started() && !c->destroying() && c->enabled() && c->gameObject()->activeInHierarchy()) call(c);
    }
    --iterating;
}
}  // namespace

void World::RunStarts() {
    // Components enabled by a Start run their Start in this same pass.
    for (size_t i = 0; i < starts_.size(); ++i) {
        // Read by index on each turn, since a Start can append to the vector and move its storage.
        Component* c = starts_[i];
        if (c) c->InternalRunStart();
    }
    starts_.clear();
}

void World::RunFixedUpdate() {
    ForEachLive(fixedUpdates_, iterating_, [](Component* c) { Call(c, "FixedUpdate", [c] { c->FixedUpdate(); }); });
}

void World::RunUpdate() {
    ForEachLive(updates_, iterating_, [](Component* c) { Call(c, "Update", [c] { c->Update(); }); });
}

void World::RunLateUpdate() {
    ForEachLive(lateUpdates_, iterating_, [](Component* c) { Call(c, "LateUpdate", [c] { c->LateUpdate(); }); });
}

namespace {
// Every active component gets the notice; held as references so a handler
// may destroy others (or itself) meanwhile.
template <class F>
void Broadcast(const std::vector<GameObject*>& roots, const char* what, F notify) {
    std::vector<Ref<Component>> all;
    for (GameObject* r : roots)
        for (Component* c : r->GetComponentsInChildren<Component>()) all.emplace_back(c);
    for (auto& ref : all)
        if (Component* c = ref.get(); c && c->isActiveAndEnabled()) World::Call(c, what, [&] { notify(c); });
}
}  // namespace

void World::BroadcastFocus(bool focus) {
    Broadcast(RootObjects(), "OnApplicationFocus", [focus](Component* c) { c->OnApplicationFocus(focus); });
}

void World::BroadcastPause(bool pause) {
    Broadcast(RootObjects(), "OnApplicationPause", [pause](Component* c) { c->OnApplicationPause(pause); });
}

void World::RunDestroys() {
    if (!destroyLater_.empty()) {
        float now = Time::time;
        // The index moves on only past an entry that stays, as erase shifts the next one into its
        // place. Entries whose object is gone are dropped, and due ones join the queue in time for
        // the sweep below.
        for (size_t i = 0; i < destroyLater_.size();) {
            auto h = destroyLater_[i].handle.lock();
            if (!h || !h->object) {
                destroyLater_.erase(destroyLater_.begin() + long(i));
            } else if (destroyLater_[i].at <= now) {
                destroyQueue_.push_back(destroyLater_[i].handle);
                destroyLater_.erase(destroyLater_.begin() + long(i));
            } else {
                ++i;
            }
        }
    }
    // OnDestroy may destroy more; those go in the same sweep.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        // Locked at its turn, not up front: an earlier OnDestroy, or the destruction of a parent,
        // may already have taken this object.
        auto h = destroyQueue_[i].lock();
        if (h && h->object) DestroyNow(h->object);
    }
    destroyQueue_.clear();
    if (iterating_ == 0) {
        Compact();
        FreeGraveyard();
    }
}

void World::DestroyNow(Object* o) {
    if (auto* go = dynamic_cast<GameObject*>(o))
        DestroyGameObjectNow(go);
    else if (auto* c = dynamic_cast<Component*>(o))
        DestroyComponentNow(c);
    else if (auto* t = dynamic_cast<Transform*>(o))
        Log::Error("Destroying the transform component is not permitted: destroy its game object " + t->Path());
    // Inside a frame or a pass, callers further up may still hold the pointer, so the cleanup is
    // left to RunDestroys.
    if (iterating_ == 0 && !inFrame_) {
        Compact();
        FreeGraveyard();
    }
}

void World::DestroyGameObjectNow(GameObject* go) {
    if (go->destroying()) return;
    std::vector<GameObject*> tree;
    // Walks depth first with its own stack, pushing children in reverse so they come out in order:
    // a root with children A and B, where A has A1, gives root, A, A1, B. The loops below follow
    // this order, so a parent is handled before its children.
    std::vector<Transform*> stack{go->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        tree.push_back(t->gameObject());
        for (int i = t->childCount() - 1; i >= 0; --i) stack.push_back(t->GetChild(i));
    }
    // The whole tree is marked before any callback runs, so a handler that destroys an object of
    // this tree finds it marked and returns at once. Every component is then disabled before the
    // first OnDestroy.
    for (GameObject* g : tree) g->InternalSetDestroying();
    for (GameObject* g : tree)
        for (size_t i = 0; i < g->components().size(); ++i) g->components()[i]->InternalRunDisable();
    for (GameObject* g : tree)
        for (size_t i = 0; i < g->components().size(); ++i) {
            Component* c = g->components()[i].get();
            c->InternalMarkDestroying();
            // A component that never awoke gets no OnDestroy.
            if (c->awoken()) Call(c, "OnDestroy", [c] { c->OnDestroy(); });
        }
    // Only the top leaves its parent; the objects below stay linked inside the dead tree.
    go->transform()->InternalDetach();
    for (GameObject* g : tree) {
        // Released after the callbacks, so the tree's handles still lead to its objects during
        // OnDestroy and to nothing afterwards.
        for (auto& c : g->components()) c->ReleaseHandle();
        g->transform()->ReleaseHandle();
        g->ReleaseHandle();
    }
    for (GameObject* g : tree) graveyard_.emplace_back(g);
    listsDirty_ = true;
}

void World::DestroyComponentNow(Component* c) {
    if (c->destroying()) return;
    c->InternalRunDisable();
    c->InternalMarkDestroying();
    if (c->awoken()) Call(c, "OnDestroy", [c] { c->OnDestroy(); });
    c->ReleaseHandle();
    c->gameObject()->InternalRemoveComponent(c);
    graveyard_.emplace_back(c);
    listsDirty_ = true;
}

void World::Compact() {
    // Skips the four scans unless something was destroyed since the last one.
    if (!listsDirty_) return;
    listsDirty_ = false;
    auto dead = [](Component* c) { return c->destroying(); };
    std::erase_if(updates_, dead);
    std::erase_if(fixedUpdates_, dead);
    std::erase_if(lateUpdates_, dead);
    std::erase_if(starts_, dead);
}

void World::FreeGraveyard() {
    // Destructors may queue more objects; loop until empty.
    while (!graveyard_.empty()) {
        // Moved out first, so objects added by a destructor land in an empty list and not in the
        // one being cleared.
        auto batch = std::move(graveyard_);
        graveyard_.clear();
        batch.clear();
    }
}

// Frees memory without looking at iterating_ or inFrame_, so it must be called outside any
// callback pass.
void World::DestroySceneObjects() {
    std::vector<GameObject*> doomed;
    for (GameObject* r : RootObjects())
        if (!r->survivesSceneLoad()) doomed.push_back(r);
    for (GameObject* g : doomed) DestroyGameObjectNow(g);
    Compact();
    FreeGraveyard();
}

// Takes the survivors as well and drops all pending destroys and starts, leaving the World itself
// ready for use. Like DestroySceneObjects it frees at once and belongs outside a pass.
void World::Clear() {
    std::vector<GameObject*> all(RootObjects().begin(), RootObjects().end());
    for (GameObject* g : all) DestroyGameObjectNow(g);
    destroyQueue_.clear();
    destroyLater_.clear();
    starts_.clear();
    listsDirty_ = true;
    Compact();
    FreeGraveyard();
}

}  // namespace detail
}  // namespace engine
