/*
 * Derives world values by recursing up the parent chain; the setters convert a world value back
 * into the parent's space and store it as local.
 */
#include "platform/engine/Transform.h"

#include "platform/engine/GameObject.h"

namespace engine {

namespace {

// Dividing by a zero scale gives 0, so a flattened axis yields no infinity.
Vector3 SafeDivide(Vector3 v, Vector3 s) {
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

}  // namespace

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform : nullptr;
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? (p->rotation() * localRotation).Normalized() : localRotation;
}

void Transform::SetRotation(Quaternion world) {
    const Transform* p = parent();
    localRotation = p ? (p->rotation().Inverse() * world).Normalized() : world;
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Scale(p->lossyScale(), localScale) : localScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return position() + rotation() * Scale(lossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes TransformPoint in reverse order: offset, rotation, scale. With the origin at x = 10,
    // no rotation and scale 2, world x = 14 gives local 2.
    return SafeDivide(rotation().Inverse() * (world - position()), lossyScale());
}

}  // namespace engine
