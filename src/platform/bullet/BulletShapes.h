#pragma once
// Bullet shapes from collider components (bullet backend only).
#include <memory>

#include "platform/bullet/BulletWorld.h"

namespace sr {

// A convex shape for a box, sphere or mesh (its hull) collider, for the collider
// object's frame scaled by `scale`: the shape sits at `offset` in that frame, its
// centre of volume at `centre`, and `volume` (m^3) weighs it in the body's mass
// split. nullptr if the collider has no usable shape (logged).
struct ConvexInfo {
    Vec3 offset{};
    Vec3 centre{};
    float volume = 0.0f;
};
std::unique_ptr<btCollisionShape> makeConvexShape(const Collider& c, Vec3 scale, ConvexInfo& info);

// Builds the static (or trigger) shape of a standalone collider into `ci`.
// false when it has none (logged).
bool buildStandaloneShape(ColliderImpl& ci);
// Lets a terrain's heightfield collider be made ahead (platform/Terrain.h's preparers).
void offerHeightfieldPreparer();
const void* heightfieldPreparerKey();

}  // namespace sr
