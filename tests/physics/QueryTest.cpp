// World queries: rays and swept spheres, what each looks at, and a sphere that
// starts in contact.
#include <gtest/gtest.h>

#include "support/PhysicsFixture.h"

using namespace physics_test;

namespace {

// Along +x from the origin: a body (a crate at x = 4), a trigger (x = 7) and a
// static wall whose near face is at x = 10; ground under all of it.
struct Lane {
    Engine engine;
    SceneObject* crate = nullptr;
    SceneObject* wall = nullptr;
    Lane() {
        makeGround(engine.scene(), -3.0f);
        crate = &engine.scene().create("crate");
        crate->add<Body>().isKinematic = true;
        crate->add<BoxCollider>();
        crate->placement().setPosition({4, 0, 0});
        SceneObject& gate = engine.scene().create("gate");
        auto& volume = gate.add<BoxCollider>();
        volume.isTrigger = true;
        volume.size = {1, 6, 6};
        gate.placement().setPosition({7, 0, 0});
        wall = &engine.scene().create("wall");
        wall->add<BoxCollider>().size = {1, 6, 6};
        wall->placement().setPosition({10.5f, 0, 0});
        engine.frame(0.02f);
    }
};

}  // namespace

TEST(PhysicsQuery, RaysAndSpheresSeeBodiesOnlyWhenAskedAndTriggersNever) {
    Lane lane;
    const PhysicsWorld& w = lane.engine.physics();
    struct Row {
        const char* what;
        float radius;  // 0: a ray
        QueryTargets targets;
        SceneObject* expect;
        float distance;  // of the ray, or of the sphere's centre
    };
    const Row rows[] = {
        {"ray, everything", 0.0f, QueryTargets::BodiesAndStatics, lane.crate, 3.5f},
        {"ray, statics", 0.0f, QueryTargets::Statics, lane.wall, 10.0f},
        {"sphere, everything", 0.4f, QueryTargets::BodiesAndStatics, lane.crate, 3.1f},
        {"sphere, statics", 0.4f, QueryTargets::Statics, lane.wall, 9.6f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        RaycastHit hit;
        const bool got = r.radius > 0.0f ? w.sphereCast({0, 0, 0}, r.radius, {1, 0, 0}, 20.0f, hit, r.targets)
                                         : w.raycast({0, 0, 0}, {1, 0, 0}, 20.0f, hit, r.targets);
        ASSERT_TRUE(got);
        EXPECT_EQ(hit.object.get(), r.expect);
        EXPECT_NEAR(hit.distance, r.distance, 0.01f);
        EXPECT_NEAR(hit.point.x, r.expect == lane.wall ? 10.0f : 3.5f, 0.01f);
        EXPECT_GT(-hit.normal.x, 0.99f) << "facing back along the cast";
    }
    RaycastHit hit;
    EXPECT_FALSE(w.sphereCast({0, 0, 0}, 0.4f, {1, 0, 0}, 9.5f, hit, QueryTargets::Statics)) << "stops short";
}

TEST(PhysicsQuery, ASphereThatStartsInContactHitsAtOnce) {
    Lane lane;
    const PhysicsWorld& w = lane.engine.physics();
    RaycastHit hit;
    // 0.3 m from the wall's face with a 0.5 m sphere, going away from it.
    ASSERT_TRUE(w.sphereCast({9.7f, 0, 0}, 0.5f, {-1, 0, 0}, 1.0f, hit, QueryTargets::Statics));
    EXPECT_EQ(hit.object.get(), lane.wall);
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_GT(-hit.normal.x, 0.99f) << "out of the wall, towards the sphere";
    // Inside the trigger: not a contact.
    EXPECT_FALSE(w.sphereCast({7, 0, 0}, 0.5f, {0, 0, 1}, 1.0f, hit, QueryTargets::Statics));
    // A zero radius or direction is no query.
    EXPECT_FALSE(w.sphereCast({0, 0, 0}, 0.0f, {1, 0, 0}, 20.0f, hit));
    EXPECT_FALSE(w.sphereCast({0, 0, 0}, 0.4f, {0, 0, 0}, 20.0f, hit));
}
