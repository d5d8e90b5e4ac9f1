/*
 * Computes where a node sits in the world and edits the tree it belongs to. Nothing is cached:
 * world queries walk the parent_ chain and work from the stored rect values, so a changed parent
 * shows in its descendants at once. x and y go through the affine maps, while z offsets, z angles
 * and scales are accumulated separately. A node without a parent is listed among the World's root
 * transforms, and the sibling and attach code picks between that list and the parent's children_.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <cassert>

#include "engine/GameObject.h"
#include "engine/detail/World.h"

namespace engine {

// Scales first, then rotates, then translates; a and b are the image of the x axis, c and d that
// of the y axis. With 90 degrees and scale (2, 1), the point (1, 0) lands at t + (0, 2), up to
// rounding.
Affine2D Affine2D::TRS(Vector2 t, float degrees, Vector2 s) {
    float r = degrees * Mathf::Deg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

Affine2D Affine2D::Inverse() const {
    float det = a * d - b * c;
    // A zero scale on either axis makes the determinant 0. Returning a constant map avoids the
    // division; every point then goes to (-tx, -ty).
    if (det == 0) return {0, 0, 0, 0, -tx, -ty};
    float id = 1.0f / det;
    Affine2D r{d * id, -b * id, -c * id, a * id, 0, 0};
    // The inverse offset is the original one sent through the inverted linear part and negated, so
    // a to d of r must be filled in first.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    assert(index >= 0 && index < childCount());
    return children_[size_t(index)];
}

Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        std::string part = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        // Empty segments are skipped, so "A//B" equals "A/B" and an empty path returns this
        // transform. Each segment takes the first match, without backtracking.
        if (!part.empty()) {
            const Transform* next = nullptr;
            for (Transform* c : cur->children_)
                if (!c->gameObject_->destroying() && c->gameObject_->name == part) {
                    next = c;
                    break;
                }
            if (!next) return nullptr;
            cur = next;
        }
        if (slash == std::string::npos) break;
        pos = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : detail::World::Get().RootTransforms();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : int(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : detail::World::Get().RootTransforms();
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the erase, so index counts positions among the remaining siblings: with three
    // in total, the largest is 2.
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, this);
    detail::World::Get().RootsChanged();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::InternalDetach() {
    auto& list = parent_ ? parent_->children_ : detail::World::Get().RootTransforms();
    std::erase(list, this);
    if (!parent_) detail::World::Get().RootsChanged();
    parent_ = nullptr;
}

void Transform::InternalAttach(Transform* parent, int index) {
    parent_ = parent;
    auto& list = parent ? parent->children_ : detail::World::Get().RootTransforms();
    if (index < 0 || index > int(list.size())) index = int(list.size());
    list.insert(list.begin() + index, this);
    if (!parent) detail::World::Get().RootsChanged();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    // These values are read before detaching because they depend on the old parent chain.
    bool wasActive = gameObject_->activeInHierarchy();
    Vector3 world = position();
    Vector3 worldScale = lossyScale();
    float worldRot = eulerAngles().z;
    InternalDetach();
    InternalAttach(parent);
    if (worldPositionStays) {
        Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
        // Divides out the new parent's scale: world 2 under a parent of 4 gives local 0.5. A zero
        // parent scale gives 0 instead of a division by zero.
        localScale = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0, localScale.z};
        localEulerAngles.z = worldRot - (parent ? parent->eulerAngles().z : 0);
        setPosition(world);
    }
    bool nowActive = gameObject_->activeInHierarchy();
    if (wasActive != nowActive) gameObject_->InternalPropagateActive(nowActive);
}

Vector2 Transform::rectSize() const {
    Vector2 ps = parent_ ? parent_->rectSize() : Vector2{};
    return {ps.x * (anchorMax.x - anchorMin.x) + sizeDelta.x, ps.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

void Transform::SetSizeWithCurrentAnchors(bool horizontal, float size) {
    // Solves rectSize for sizeDelta: with a parent width of 200, anchors 0 to 1 and a size of 150,
    // sizeDelta.x becomes -50.
    Vector2 ps = parent_ ? parent_->rectSize() : Vector2{};
    if (horizontal)
        sizeDelta.x = size - ps.x * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - ps.y * (anchorMax.y - anchorMin.y);
}

Vector2 Transform::AnchorReference() const {
    if (!parent_) return {};
    Vector2 ps = parent_->rectSize();
    Vector2 pmin = parent_->rectMin();
    // Stretched anchors are reduced to one point by the pivot. For a 200 by 100 parent with a
    // centred pivot and both anchors at (1, 1), the result is (100, 50).
    Vector2 anchor{anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x,
                   anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y};
    return {pmin.x + ps.x * anchor.x, pmin.y + ps.y * anchor.y};
}

Vector3 Transform::localPosition() const {
    Vector2 p = AnchorReference() + anchoredPosition;
    return {p.x, p.y, localZ};
}

void Transform::setLocalPosition(Vector3 p) {
    anchoredPosition = Vector2{p.x, p.y} - AnchorReference();
    localZ = p.z;
}

Affine2D Transform::LocalMatrix() const {
    Vector3 lp = localPosition();
    return Affine2D::TRS({lp.x, lp.y}, localEulerAngles.z, {localScale.x, localScale.y});
}

Affine2D Transform::LocalToWorld() const {
    Affine2D m = LocalMatrix();
    // Parents multiply on the left, so a point passes through the innermost map first.
    for (const Transform* t = parent_; t; t = t->parent_) m = t->LocalMatrix() * m;
    return m;
}

Vector3 Transform::position() const {
    Vector2 p = parent_ ? parent_->LocalToWorld().Apply(localPosition()) : Vector2(localPosition());
    float z = localZ;
    for (const Transform* t = parent_; t; t = t->parent_) z += t->localZ;
    return {p.x, p.y, z};
}

void Transform::setPosition(Vector3 p) {
    Vector2 local = parent_ ? parent_->LocalToWorld().Inverse().Apply({p.x, p.y}) : Vector2{p.x, p.y};
    float z = p.z;
    // Undoes the sum in position(): the parents' z offsets add up without scale or rotation.
    for (const Transform* t = parent_; t; t = t->parent_) z -= t->localZ;
    setLocalPosition({local.x, local.y, z});
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale;
    for (const Transform* t = parent_; t; t = t->parent_) s = {s.x * t->localScale.x, s.y * t->localScale.y, s.z * t->localScale.z};
    return s;
}

Vector3 Transform::eulerAngles() const {
    Vector3 e = localEulerAngles;
    for (const Transform* t = parent_; t; t = t->parent_) e.z += t->localEulerAngles.z;
    return e;
}

void Transform::setEulerAngles(Vector3 e) {
    localEulerAngles = {e.x, e.y, e.z - (parent_ ? parent_->eulerAngles().z : 0)};
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    Vector2 w = LocalToWorld().Apply({p.x, p.y});
    return {w.x, w.y, position().z + p.z};
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    Vector2 l = LocalToWorld().Inverse().Apply({p.x, p.y});
    return {l.x, l.y, p.z - position().z};
}

std::string Transform::DescribeForLog() const { return Path(); }

std::string Transform::Path() const {
    std::string path = gameObject_->name;
    for (const Transform* t = parent_; t; t = t->parent_) path = t->gameObject_->name + "/" + path;
    return path;
}

}  // namespace engine
