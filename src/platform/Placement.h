#pragma once
// Where a scene object is: position, rotation and scale relative to its parent,
// and the world pose derived from the chain of parents.
#include "platform/Math.h"

namespace sr {

class SceneObject;

enum class Space { Self, World };

class Placement {
public:
    explicit Placement(SceneObject& owner) : owner_(owner) {}

    // Relative to the parent (to the world for a root).
    Vec3 localPosition() const { return localPos_; }
    void setLocalPosition(Vec3 p) { localPos_ = p; }
    Quat localRotation() const { return localRot_; }
    void setLocalRotation(Quat q) { localRot_ = q.normalized(); }
    Vec3 localEulerAngles() const { return localRot_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 deg) { localRot_ = Quat::euler(deg); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }

    // World pose.
    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 deg) { setRotation(Quat::euler(deg)); }
    Vec3 lossyScale() const;

    // The object's own axes in world space.
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }

    // Moves by d along the object's own axes (Self) or the world's (World).
    void translate(Vec3 d, Space space = Space::Self);
    // Rotates by Euler angles (degrees, z-x-y) about the object's own axes or the world's.
    void rotate(Vec3 eulerDeg, Space space = Space::Self);
    // Rotates about a world-space axis through a world point.
    void rotateAround(Vec3 point, Vec3 axis, float degrees);

    Vec3 transformPoint(Vec3 local) const;         // local -> world
    Vec3 inverseTransformPoint(Vec3 world) const;  // world -> local
    Vec3 transformDirection(Vec3 local) const;     // rotation only
    Vec3 inverseTransformDirection(Vec3 world) const;

private:
    SceneObject& owner_;
    Vec3 localPos_{};
    Quat localRot_{};
    Vec3 localScale_{1, 1, 1};
};

}  // namespace sr
