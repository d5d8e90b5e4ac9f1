/*
 * Turns JSON node trees into live GameObjects, either as a copy of a template or as the roots of a
 * scene. BuildNode creates an object, applies its rect values, flags and components, then recurses
 * into its children; a node with a "template" member gets its object from a nested build that has
 * a context of its own. Reference lookups are deferred on the context and run once the tree
 * stands, between the world's BeginBuild and EndBuild. Activate then runs Awake and OnEnable, so
 * components start with their references already set.
 */
#include "engine/Template.h"

#include <algorithm>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/detail/World.h"
#include "engine/json/JsonMapping.h"

namespace engine {

namespace {

// Lookup state for one tree. A template build fills root and a scene build fills sceneRoots; the
// scene flag selects which of them Resolve reads.
class TreeContext : public BuildContext {
public:
    GameObject* root = nullptr;
    std::vector<GameObject*> sceneRoots;  // scenes resolve from these
    bool scene = false;

    // Returns null when nothing matches. In a scene, "Canvas/Title" splits at index 6 into the
    // root name "Canvas" and the remainder "Title"; without a slash the whole path is the root
    // name.
    GameObject* Resolve(const std::string& path) override {
        if (!scene) {
            if (!root) return nullptr;
            if (path.empty() || path == ".") return root;
            Transform* t = root->transform()->Find(path);
            return t ? t->gameObject() : nullptr;
        }
        size_t slash = path.find('/');
        std::string first = path.substr(0, slash);
        for (GameObject* r : sceneRoots)
            if (r->name == first) {
                if (slash == std::string::npos) return r;
                Transform* t = r->transform()->Find(path.substr(slash + 1));
                // Roots may share a name, so a miss below this one moves on to the next root of
                // that name.
                if (t) return t->gameObject();
            }
        return nullptr;
    }
};

// Node values follow the same rules as component fields and records: a
// value of the wrong type is logged and leaves the default.
template <class T>
bool ReadValue(const nlohmann::json& node, const char* key, T& out, BuildContext& ctx) {
    auto it = node.find(key);
    // Absent and null both return false without a log entry, and the target stays as it was.
    if (it == node.end() || it->is_null()) return false;
    json::JsonReader reader(ctx.Where());
    auto scope = reader.Member(key);
    return json::Read(*it, out, reader);
}

// A member that names something (a type, a template, an object): its text,
// or `fallback` when it is absent or not a string.
std::string NameOf(const nlohmann::json& node, const char* key, std::string fallback) {
    auto it = node.find(key);
    return it != node.end() && it->is_string() ? it->get<std::string>() : std::move(fallback);
}

// Writes just the members the node gives. On a template instance the others therefore keep what
// the nested build set.
void ApplyRect(const nlohmann::json& node, Transform* t, BuildContext& ctx) {
    ReadValue(node, "pos", t->anchoredPosition, ctx);
    ReadValue(node, "size", t->sizeDelta, ctx);
    Vector2 anchor;
    // The shared anchor is applied first so that anchorMin or anchorMax can still override one
    // end.
    if (ReadValue(node, "anchor", anchor, ctx)) t->anchorMin = t->anchorMax = anchor;
    ReadValue(node, "anchorMin", t->anchorMin, ctx);
    ReadValue(node, "anchorMax", t->anchorMax, ctx);
    ReadValue(node, "pivot", t->pivot, ctx);
    ReadValue(node, "z", t->localZ, ctx);
    if (auto it = node.find("scale"); it != node.end() && it->is_number()) {
        float s = 1;
        if (ReadValue(node, "scale", s, ctx)) t->localScale = {s, s, 1};
    } else {
        Vector3 s{1, 1, 1};
        if (ReadValue(node, "scale", s, ctx)) {
            // Two numbers give no z, so it is set to 1: [2, 3] becomes (2, 3, 1). The iterator is
            // valid here because ReadValue returned true.
            if (it->is_array() && it->size() == 2) s.z = 1;
            t->localScale = s;
        }
    }
    float rot = 0;
    if (ReadValue(node, "rotation", rot, ctx)) t->localEulerAngles.z = rot;
}

void ApplyComponents(const nlohmann::json& node, GameObject* go, BuildContext& ctx) {
    auto it = node.find("components");
    if (it == node.end()) return;
    if (!it->is_array()) {
        ctx.Warn("components", "expected an array");
        return;
    }
    for (const auto& cj : *it) {
        // An entry that is no object, or whose type is not text, gets an empty name and ends in
        // the unknown type error below.
        std::string typeName = cj.is_object() ? NameOf(cj, "type", "") : "";
        const ComponentRegistry::Type* type = ComponentRegistry::Find(typeName);
        if (!type) {
            Log::Error(ctx.resource + ": " + go->transform()->Path() + ": unknown component type \"" + typeName + "\"");
            continue;
        }
        Component* c = type->create(go);
        // Warnings raised while fields are read carry the component's place, such as "Panel/Ok
        // (TplLabel)". The previous place is put back after the loop.
        std::string keepNode = ctx.node;
        ctx.node = go->transform()->Path() + " (" + typeName + ")";
        for (auto f = cj.begin(); f != cj.end(); ++f) {
            if (f.key() == "type") continue;
            bool known = false;
            for (const auto& field : type->fields)
                if (field.name == f.key()) {
                    field.read(c, f.value(), ctx);
                    known = true;
                    break;
                }
            if (!known) ctx.Warn(f.key(), "no such serialised field");
        }
        ctx.node = keepNode;
    }
}

// Declared ahead because this and BuildFromTemplateNode call each other. The depth counts nested
// templates, not levels of children, so children are built with their parent's depth.
GameObject* BuildNode(const nlohmann::json& node, Transform* parent, TreeContext& ctx, int depth);

// The templates whose trees are being built, outermost first. A template
// that holds itself, at any depth, is refused where it comes again: within
// the depth limit alone, one holding itself twice would still make 2^32
// objects.
std::vector<std::string>& Building() {
    thread_local std::vector<std::string> paths;
    return paths;
}

// Keeps a path listed for exactly one scope, whichever return ends it. A copy would pop a second
// entry, hence the deleted copy operations.
struct BuildingGuard {
    explicit BuildingGuard(const std::string& path) { Building().push_back(path); }
    ~BuildingGuard() { Building().pop_back(); }
    BuildingGuard(const BuildingGuard&) = delete;
    BuildingGuard& operator=(const BuildingGuard&) = delete;
};

GameObject* BuildFromTemplateNode(const nlohmann::json& node, Transform* parent, TreeContext& outer, int depth) {
    std::string path = NameOf(node, "template", "");
    TemplatePtr sub = Resources::LoadTemplate(path);
    // Compares the loaded template's own path. If A holds B and B holds A, the list is {A, B} when
    // A comes up again, and that inner A is refused.
    const bool cycle = sub && std::find(Building().begin(), Building().end(), sub->path()) != Building().end();
    if (!sub || depth > 32 || cycle) {
        if (depth > 32) Log::Error(outer.resource + ": templates nested too deep at " + path);
        if (cycle) Log::Error(outer.resource + ": template " + path + " holds itself; left empty");
        // A refused template still yields an object, so the caller can apply the node's own
        // values, components and children to it.
        return GameObject::Create(NameOf(node, "name", path), parent);
    }
    BuildingGuard building(sub->path());
    // A fresh context makes reference paths inside the nested template start at its own root, and
    // makes its log lines name its own resource.
    TreeContext inner;
    inner.resource = sub->path();
    GameObject* go = BuildNode(sub->root(), parent, inner, depth + 1);
    // Runs before the outer node adds its children and components, so the nested template's
    // references resolve within its own tree.
    inner.RunDeferred();
    return go;
}

GameObject* BuildNode(const nlohmann::json& node, Transform* parent, TreeContext& ctx, int depth) {
    if (!node.is_object()) {
        Log::Error(ctx.resource + ": a node must be an object");
        return GameObject::Create("GameObject", parent);
    }
    GameObject* go = node.contains("template") ? BuildFromTemplateNode(node, parent, ctx, depth)
                                               : GameObject::Create(NameOf(node, "name", "GameObject"), parent);
    // The first object built becomes the root that paths resolve from; descendants find it already
    // set. Scenes leave it null and use sceneRoots.
    if (!ctx.root && !ctx.scene) ctx.root = go;
    // Needed for template instances, whose object still bears the nested root's name. It comes
    // before Path() is taken, so log lines show the final name.
    if (auto n = node.find("name"); n != node.end() && n->is_string()) go->name = n->get<std::string>();
    std::string keepNode = ctx.node;
    ctx.node = go->transform()->Path();
    ApplyRect(node, go->transform(), ctx);
    bool active = true;
    if (ReadValue(node, "active", active, ctx)) go->InternalSetActiveSilently(active);
    ReadValue(node, "tag", go->tag, ctx);
    ReadValue(node, "layer", go->layer, ctx);
    ctx.node = keepNode;
    ApplyComponents(node, go, ctx);
    if (auto ch = node.find("children"); ch != node.end() && ch->is_array())
        for (const auto& child : *ch) BuildNode(child, go->transform(), ctx, depth);
    return go;
}

// Awake/OnEnable over a freshly built tree, parents first.
void Activate(GameObject* go) {
    Transform* p = go->transform()->parent();
    bool parentActive = !p || p->gameObject()->activeInHierarchy();
    go->InternalSetParentActive(parentActive);
    if (!go->activeInHierarchy()) {
        // Children still need their cached flag.
        std::vector<Transform*> stack(go->transform()->children().begin(), go->transform()->children().end());
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->gameObject()->InternalSetParentActive(false);
            for (Transform* c : t->children()) stack.push_back(c);
        }
        return;
    }
    // Indexed with the size read anew each time, because an Awake may add components or children
    // and so invalidate iterators.
    for (size_t i = 0; i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (!c->destroying()) c->InternalRunAwakeAndEnable();
    }
    for (size_t i = 0; i < go->transform()->children().size(); ++i)
        Activate(go->transform()->children()[i]->gameObject());
}

}  // namespace

GameObject* Instantiate(const TemplatePtr& t, Transform* parent) {
    if (!t) return nullptr;
    auto& world = detail::World::Get();
    TreeContext ctx;
    ctx.resource = t->path();
    world.BeginBuild();
    BuildingGuard building(t->path());
    GameObject* go = BuildNode(t->root(), parent, ctx, 0);
    // Renaming before the deferred lookups is harmless, since template paths start below the root
    // and do not contain its name.
    go->name += "(Clone)";
    ctx.RunDeferred();
    world.EndBuild();
    // Still building means an enclosing build is open, as in the overload below, and activation is
    // left to it.
    if (!world.building()) Activate(go);
    return go;
}

// Opens an outer build around the plain overload, which then skips its own Activate. The parent is
// already attached when the world position is set.
GameObject* Instantiate(const TemplatePtr& t, Vector3 worldPosition, Transform* parent) {
    if (!t) return nullptr;
    auto& world = detail::World::Get();
    world.BeginBuild();  // place it before Awake sees it
    GameObject* go = Instantiate(t, parent);
    if (go) go->transform()->setPosition(worldPosition);
    world.EndBuild();
    if (go && !world.building()) Activate(go);
    return go;
}

void BuildScene(const TemplatePtr& scene) {
    if (!scene) return;
    auto& world = detail::World::Get();
    TreeContext ctx;
    ctx.scene = true;
    ctx.resource = scene->path();
    auto roots = scene->root().find("roots");
    if (roots == scene->root().end() || !roots->is_array()) {
        Log::Error(scene->path() + ": a scene needs a \"roots\" array");
        return;
    }
    world.BeginBuild();
    // A reference may point to a root that comes later in the array, which is why lookups wait
    // until the list is full.
    for (const auto& node : *roots) ctx.sceneRoots.push_back(BuildNode(node, nullptr, ctx, 0));
    ctx.RunDeferred();
    world.EndBuild();
    for (GameObject* r : ctx.sceneRoots) Activate(r);
}

}  // namespace engine
