/*
 * Works out world poses by walking up the chain of parents on each call. Nothing is cached, so a
 * change to a parent shows in its children at once. Points pass through each level's scale,
 * rotation and offset, in that order, and the inverse undoes them from the root down. Setters
 * convert a world value into the parent's frame and store only the local one.
 */
#include "platform/Placement.h"

#include "platform/SceneObject.h"

namespace sr {

static Vec3 mul(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
// A zero scale flattens that axis and its local coordinate is lost, so it comes back as 0 instead
// of infinity or NaN.
static Vec3 divSafe(Vec3 a, Vec3 b) {
    auto d = [](float x, float y) { return y != 0.0f ? x / y : 0.0f; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}

Vec3 Placement::transformPoint(Vec3 local) const {
    Vec3 inParent = localPos_ + localRot_ * mul(localScale_, local);
    SceneObject* p = owner_.parent();
    return p ? p->placement().transformPoint(inParent) : inParent;
}

Vec3 Placement::inverseTransformPoint(Vec3 world) const {
    SceneObject* p = owner_.parent();
    Vec3 inParent = p ? p->placement().inverseTransformPoint(world) : world;
    return divSafe(localRot_.inverse() * (inParent - localPos_), localScale_);
}

Vec3 Placement::position() const {
    SceneObject* p = owner_.parent();
    return p ? p->placement().transformPoint(localPos_) : localPos_;
}

void Placement::setPosition(Vec3 world) {
    SceneObject* p = owner_.parent();
    localPos_ = p ? p->placement().inverseTransformPoint(world) : world;
}

Quat Placement::rotation() const {
    SceneObject* p = owner_.parent();
    return p ? (p->placement().rotation() * localRot_).normalized() : localRot_;
}

void Placement::setRotation(Quat q) {
    SceneObject* p = owner_.parent();
    localRot_ = (p ? p->placement().rotation().inverse() * q : q).normalized();
}

// Multiplied axis by axis without the rotations between levels, so a rotated child under an uneven
// scale gets only an approximation.
Vec3 Placement::lossyScale() const {
    SceneObject* p = owner_.parent();
    return p ? mul(p->placement().lossyScale(), localScale_) : localScale_;
}

void Placement::translate(Vec3 d, Space space) {
    if (space == Space::Self) d = rotation() * d;
    setPosition(position() + d);
}

void Placement::rotate(Vec3 eulerDeg, Space space) {
    Quat r = Quat::euler(eulerDeg);
    if (space == Space::Self)
        localRot_ = (localRot_ * r).normalized();
    else
        setRotation(r * rotation());
}

void Placement::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat r = Quat::axisAngle(axis, degrees);
    // With the origin as point and 90 degrees about y, (0, 0, 1) moves to (1, 0, 0).
    setPosition(point + r * (position() - point));
    setRotation(r * rotation());
}

Vec3 Placement::transformDirection(Vec3 local) const { return rotation() * local; }
Vec3 Placement::inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

}  // namespace sr
