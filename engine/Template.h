// Templates ("prefabs") and scenes: JSON node trees loaded from resources.
//
// A node: {"name": "Cat", "active": true, "pos": [x, y], "size": [w, h],
//   "anchorMin": [..], "anchorMax": [..], "anchor": [..] (both), "pivot": [..],
//   "scale": [sx, sy] or s, "rotation": degrees, "z": 0,
//   "components": [{"type": "Image", "<field>": value, ...}],
//   "children": [nodes], "template": "Prefabs/Other" (instance of another
//   template; this node's values override its root)}
// A scene: {"roots": [nodes]}. Reference fields hold node paths relative to
// the template root ("" is the root itself); in scenes the first segment
// names a root.
#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Math.h"

namespace engine {

class GameObject;
class Transform;

class Template {
public:
    Template(std::string path, nlohmann::json root) : path_(std::move(path)), root_(std::move(root)) {}
    const std::string& path() const { return path_; }
    const nlohmann::json& root() const { return root_; }

private:
    std::string path_;
    nlohmann::json root_;
};
using TemplatePtr = std::shared_ptr<const Template>;

// The copy is named after the template root with "(Clone)" appended and
// keeps the template's local values under `parent`. Awake/OnEnable run once
// the whole copy exists and its references are set. Null template: null.
GameObject* Instantiate(const TemplatePtr& t, Transform* parent = nullptr);
GameObject* Instantiate(const TemplatePtr& t, Vector3 worldPosition, Transform* parent = nullptr);

// Builds a scene's roots (used by SceneManager).
void BuildScene(const TemplatePtr& scene);

}  // namespace engine
