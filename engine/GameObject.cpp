/*
 * Keeps a tree of objects whose active state drives the life cycle of their components. Attaching
 * a component, SetActive and set_enabled lead to the same enable and disable steps, which run
 * Awake once, pair OnEnable with OnDisable and queue Start with the world for later. Flags on the
 * component record what has run, so repeated or nested calls from callbacks do not run a step
 * twice.
 */
#include "engine/GameObject.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/detail/World.h"

namespace engine {

using detail::World;

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    auto* go = new GameObject(name);
    go->transform_.InternalAttach(parent);
    // Covers the ancestors only; activeInHierarchy() adds the object's own activeSelf_.
    go->activeInHierarchy_ = !parent || parent->gameObject()->activeInHierarchy();
    return go;
}

GameObject* GameObject::Find(const std::string& path) {
    if (path.empty()) return nullptr;
    auto& roots = World::Get().RootObjects();
    std::string p = path[0] == '/' ? path.substr(1) : path;
    size_t slash = p.find('/');
    if (slash != std::string::npos || path[0] == '/') {
        // "/Canvas/Panel/Title" gives first "Canvas" and rest "Panel/Title"; without a further
        // slash substr(0, npos) takes the whole string, so "/Canvas" matches roots only.
        std::string first = p.substr(0, slash);
        std::string rest = slash == std::string::npos ? "" : p.substr(slash + 1);
        for (GameObject* r : roots) {
            if (r->destroying_ || r->name != first || !r->activeInHierarchy()) continue;
            Transform* t = rest.empty() ? r->transform() : r->transform()->Find(rest);
            if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
        return nullptr;
    }
    // A bare name: depth-first over the whole scene.
    std::vector<Transform*> stack;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back((*it)->transform());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject* go = t->gameObject();
        // Descendants of an inactive object are inactive too, so the whole branch can be skipped.
        if (go->destroying_ || !go->activeInHierarchy()) continue;
        if (go->name == p) return go;
        for (int i = t->childCount() - 1; i >= 0; --i) stack.push_back(t->GetChild(i));
    }
    return nullptr;
}

bool GameObject::activeInHierarchy() const { return activeInHierarchy_ && activeSelf_; }

void GameObject::SetActive(bool value) {
    if (value == activeSelf_ || destroying_) return;
    bool was = activeInHierarchy();
    activeSelf_ = value;
    bool now = activeInHierarchy();
    // Under an inactive parent only activeSelf_ changes and no callback runs; it takes effect when
    // the parent is activated.
    if (was != now) InternalPropagateActive(now);
}

void GameObject::InternalPropagateActive(bool nowActive) {
    // activeInHierarchy_ caches "every ancestor is active".
    Transform* p = transform_.parent();
    activeInHierarchy_ = !p || p->gameObject()->activeInHierarchy();
    if (nowActive) {
        // Indexed with the size read anew each time, since a callback may add components and
        // reallocate the vector.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (!c->destroying()) c->InternalRunAwakeAndEnable();
            if (!activeInHierarchy()) return;  // a callback deactivated us again
        }
    } else {
        for (size_t i = 0; i < components_.size(); ++i) components_[i]->InternalRunDisable();
        // Routines end after the OnDisable callbacks; one started from such a callback is refused
        // while the object reads inactive.
        for (auto& c : components_) Routines::StopAll(c.get());
    }
    for (size_t i = 0; i < transform_.children().size(); ++i) {
        GameObject* child = transform_.children()[i]->gameObject();
        bool childWas = child->activeInHierarchy();
        child->activeInHierarchy_ = activeInHierarchy();
        // A child switched off by its own activeSelf_ stays inactive either way, so its branch is
        // left alone.
        if (childWas != child->activeInHierarchy()) child->InternalPropagateActive(child->activeInHierarchy());
    }
}

Component* GameObject::AddComponent(const std::string& typeName) {
    Component* c = ComponentRegistry::Create(typeName, this);
    if (!c) Log::Error("AddComponent: unknown component type \"" + typeName + "\" on " + name);
    return c;
}

void GameObject::InternalAttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    components_.push_back(std::move(c));
    World& w = World::Get();
    w.Register(raw);
    // The component is listed and registered before its Awake runs. On an inactive object no
    // callback runs here; InternalPropagateActive runs them on activation.
    if (!w.building() && activeInHierarchy()) raw->InternalRunAwakeAndEnable();
}

void GameObject::InternalRemoveComponent(Component* c) {
    for (auto it = components_.begin(); it != components_.end(); ++it)
        if (it->get() == c) {
            it->release();  // the world's graveyard owns it now
            components_.erase(it);
            return;
        }
}

// ---- Component ----

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_->transform(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroying_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::set_enabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    // On an inactive object only the flag is kept, and InternalRunAwakeAndEnable reads it on
    // activation.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroying_) return;
    if (value)
        InternalRunAwakeAndEnable();
    else
        InternalRunDisable();
}

void Component::InternalRunAwakeAndEnable() {
    if (!awoken_) {
        awoken_ = true;
        World::Call(this, "Awake", [this] { Awake(); });
        // Awake may have destroyed the component or switched its object off, and OnEnable must not
        // follow then.
        if (destroying_ || !gameObject_->activeInHierarchy()) return;
    }
    if (enabled_ && !enabledNotified_) {
        enabledNotified_ = true;
        World::Call(this, "OnEnable", [this] { OnEnable(); });
        if (!started_ && !queuedForStart_) World::Get().QueueStart(this);
    }
}

void Component::InternalRunDisable() {
    if (!enabledNotified_) return;
    enabledNotified_ = false;
    World::Call(this, "OnDisable", [this] { OnDisable(); });
}

void Component::InternalRunStart() {
    // Cleared before the checks, so a component disabled while queued can be queued again when
    // next enabled and still get its Start.
    queuedForStart_ = false;
    if (started_ || destroying_ || !isActiveAndEnabled()) return;
    started_ = true;
    World::Call(this, "Start", [this] { Start(); });
}

Coroutine Component::StartCoroutine(Routine routine) {
    // Looks at the object's state and not at enabled_, so a disabled component can still start
    // routines; on refusal the caller gets an empty Coroutine.
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" +
                   (gameObject_ ? gameObject_->name : std::string("?")) + "' is inactive!");
        return {};
    }
    return Routines::Start(std::move(routine), this);
}

std::string Component::DescribeForLog() const {
    return (gameObject_ ? gameObject_->name : std::string("?")) + " (" + typeName_ + ")";
}

}  // namespace engine
