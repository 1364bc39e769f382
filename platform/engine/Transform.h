#pragma once

#include "platform/engine/Math.h"

namespace engine {

class GameObject;

// Position, rotation and scale of a GameObject relative to its parent. World values are
// computed from the parent chain on demand; nothing is cached, so a reparented object is
// always consistent.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale = Vector3::One();

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 lossyScale() const;

    Vector3 localEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 deg) { localRotation = Quaternion::Euler(deg); }
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(Vector3 localEulerDeg) { localRotation = (localRotation * Quaternion::Euler(localEulerDeg)).Normalized(); }

    Vector3 forward() const { return rotation() * Vector3::Forward(); }
    Vector3 up() const { return rotation() * Vector3::Up(); }
    Vector3 right() const { return rotation() * Vector3::Right(); }

private:
    GameObject* owner_;
};

}  // namespace engine
