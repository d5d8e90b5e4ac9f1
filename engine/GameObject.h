// A named node of the scene: active flag, a Transform with the rect values
// and the hierarchy, and a list of components. Game objects are created with
// GameObject::Create (or from templates) and owned by the scene; Destroy is
// deferred to the end of the frame.
#pragma once
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

namespace engine {

namespace detail {
class World;
// Name under which a component type was registered ("Component" if none).
const char* RegisteredName(const std::type_info& type);
}  // namespace detail

class GameObject final : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    // Creates an active object under `parent` (a scene root when null).
    static GameObject* Create(const std::string& name = "New Game Object", Transform* parent = nullptr);
    // Active objects only: "A/B/C" is a path from a root ("/A/B" too); a
    // plain name searches the whole scene in hierarchy order.
    static GameObject* Find(const std::string& path);

    ~GameObject() override;

    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool value);
    bool destroying() const { return destroying_; }

    template <class T>
    T* AddComponent();
    // By registered type name; null (and an error line) for an unknown name.
    Component* AddComponent(const std::string& typeName);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying()) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    std::string DescribeForLog() const override { return name; }

    // Engine internals.
    void InternalAttachComponent(std::unique_ptr<Component> c);
    void InternalRemoveComponent(Component* c);
    void InternalSetDestroying() { destroying_ = true; }
    // Runs Awake/OnEnable (or OnDisable) below this object after an
    // activation change of an ancestor.
    void InternalPropagateActive(bool nowActive);
    void InternalSetActiveSilently(bool v) { activeSelf_ = v; }
    void InternalSetParentActive(bool v) { activeInHierarchy_ = v; }
    bool survivesSceneLoad() const { return survivor_; }
    void InternalSetSurvivor() { survivor_ = true; }

private:
    explicit GameObject(std::string n);
    friend class Transform;
    friend class detail::World;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // all ancestors active
    bool destroying_ = false;
    bool survivor_ = false;
};

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto owned = std::make_unique<T>();
    T* raw = owned.get();
    raw->InternalAttach(this, detail::RegisteredName(typeid(T)), detail::CallbacksOf<T>());
    InternalAttachComponent(std::move(owned));
    return raw;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (int i = 0; i < transform_.childCount(); ++i)
        if (T* t = transform_.GetChild(i)->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (int i = 0; i < transform_.childCount(); ++i)
        for (T* t : transform_.GetChild(i)->gameObject()->GetComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

// Deferred to the end of the frame (after LateUpdate). Works on game objects
// (with their children) and on single components.
void Destroy(Object* object);
// After `delaySeconds` of game time.
void Destroy(Object* object, float delaySeconds);
// At once (engine and tests; game code uses Destroy).
void DestroyImmediate(Object* object);
// The object (a root, or the root above it) survives scene loads.
void DontDestroyOnLoad(GameObject* object);

// First active component of type T in hierarchy order (DontDestroyOnLoad
// objects included).
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

// Roots of the scene in order (for searches).
const std::vector<GameObject*>& SceneRoots();

template <class T>
T* FindObjectOfType(bool includeInactive) {
    for (GameObject* root : SceneRoots())
        if (!root->destroying())
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* root : SceneRoots())
        if (!root->destroying())
            for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

}  // namespace engine
