// Base of every behaviour attached to a GameObject, with the lifecycle the
// game is written against: Awake (at creation when active in the hierarchy,
// else at first activation), OnEnable, Start (before the first Update),
// Update, FixedUpdate (50 per second), LateUpdate, OnDisable, OnDestroy and
// the application focus and pause notices.
#pragma once
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    // Registered type name ("StarsShow"), or "Component" when unregistered.
    const char* typeName() const { return typeName_; }

    bool enabled() const { return enabled_; }
    void set_enabled(bool value);
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine c) { Routines::Stop(c); }
    void StopAllCoroutines() { Routines::StopAll(this); }

    std::string DescribeForLog() const override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationPause(bool) {}

    enum Callback : uint8_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4 };

protected:
    Component() = default;

private:
    friend class GameObject;
    friend struct detail_access;
    GameObject* gameObject_ = nullptr;
    const char* typeName_ = "Component";
    uint8_t callbacks_ = 0;  // which per-frame callbacks the type overrides
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledNotified_ = false;  // OnEnable ran without a matching OnDisable
    bool destroying_ = false;
    bool queuedForStart_ = false;

public:
    // Engine internals (the world's update lists); not for game code.
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    bool destroying() const { return destroying_; }
    uint8_t callbacks() const { return callbacks_; }
    void InternalRunAwakeAndEnable();
    void InternalRunDisable();
    void InternalRunStart();
    void InternalMarkDestroying() { destroying_ = true; }
    void InternalSetDestroying(bool v) { destroying_ = v; }
    void InternalSetQueued(bool v) { queuedForStart_ = v; }
    bool InternalQueued() const { return queuedForStart_; }
    void InternalAttach(GameObject* go, const char* typeName, uint8_t callbacks) {
        gameObject_ = go;
        typeName_ = typeName;
        callbacks_ = callbacks;
    }
};

namespace detail {
// Which per-frame callbacks T declares itself (or through a base other than
// Component): components that do not are left out of the update lists.
template <class T>
constexpr uint8_t CallbacksOf() {
    uint8_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= Component::kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= Component::kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= Component::kLateUpdate;
    return m;
}
}  // namespace detail

}  // namespace engine
