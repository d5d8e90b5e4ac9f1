// Position, rotation, scale and the rect of a GameObject, and the hierarchy.
// Every transform carries rect values (anchors, pivot, size delta, anchored
// position) as UI layout needs; a parent without a size behaves like a plain
// transform. y points up; rotation is about z in degrees.
#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class GameObject;

// 2D affine map: [a c tx; b d ty].
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine2D Inverse() const;
    static Affine2D TRS(Vector2 t, float degrees, Vector2 s);
};

class Transform final : public Object {
public:
    // Rect values, as stored.
    Vector2 anchoredPosition;
    Vector2 sizeDelta;
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    float localZ = 0;
    Vector3 localScale{1, 1, 1};
    Vector3 localEulerAngles;  // only z turns a 2D node

    GameObject* gameObject() const { return gameObject_; }
    Transform* parent() const { return parent_; }
    // Keeps the world position when `worldPositionStays` (as the engine does).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();

    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int index) const;
    // Path below this transform ("A/B"); inactive children included.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* ancestor) const;

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Size of the rect: parent size times the anchor span plus sizeDelta.
    Vector2 rectSize() const;
    // Rect in local space (origin at the pivot): min corner and size.
    Vector2 rectMin() const { Vector2 s = rectSize(); return {-pivot.x * s.x, -pivot.y * s.y}; }
    void SetSizeWithCurrentAnchors(bool horizontal, float size);

    Vector3 localPosition() const;
    void setLocalPosition(Vector3 p);
    Vector3 position() const;
    void setPosition(Vector3 p);
    float localRotationZ() const { return localEulerAngles.z; }
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const;
    void setEulerAngles(Vector3 e);

    Affine2D LocalMatrix() const;
    Affine2D LocalToWorld() const;
    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;

    std::string DescribeForLog() const override;
    // "Root/Child/Leaf".
    std::string Path() const;

    // Engine internals.
    const std::vector<Transform*>& children() const { return children_; }
    void InternalDetach();
    void InternalAttach(Transform* parent, int index = -1);

private:
    friend class GameObject;
    explicit Transform(GameObject* go) : gameObject_(go) {}
    Vector2 AnchorReference() const;  // parent-space point anchoredPosition is relative to
    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
