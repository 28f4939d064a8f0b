// The scene core: finding objects, placements, attach/detach, templates,
// destruction and safe handles.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "support/LogCapture.h"

using namespace sr;

namespace {

// Compares each axis on its own with an absolute tolerance, so a failure names the axis that is
// off. It knows nothing of angles wrapping: 359.999 against 0 fails.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Same rotation, whatever the sign of the quaternion.
void expectSameRotation(Quat a, Quat b) { EXPECT_LT(angleBetween(a, b), 0.01f); }

using LogCapture = testsupport::LogCapture;

}  // namespace

// Every x here stays within 90 degrees of zero. Beyond that the same rotation has a second set of
// angles, and the round trip need not give back the input.
TEST(Euler, RoundTripsIntoZeroTo360) {
    struct Case { Vec3 in; Vec3 out; };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 450, 0}, {0, 90, 0}},
        {{45, 180, 270}, {45, 180, 270}},
        {{80, 359, 1}, {80, 359, 1}},
    };
    for (const auto& c : cases) {
        Vec3 e = Quat::euler(c.in).eulerAngles();
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        expectNear(e, c.out, 2e-3f);
        // Checked apart from the tolerance above, which would let -0.001 pass as 0; an angle just
        // below zero or at exactly 360 fails here.
        for (float v : {e.x, e.y, e.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
    }
}

TEST(Euler, ComposesZThenXThenY) {
    // Rolling 90 about z turns the up axis to -x; pitching 90 about x then turns
    // forward to down; the yaw is applied last, about the world's y.
    Quat q = Quat::euler(90, 90, 0);
    // Down lies on the yaw axis, so the yaw of 90 leaves it alone. Were the yaw applied first,
    // forward would become +x, the pitch about x would not move it, and the result would be (1, 0,
    // 0).
    expectNear(q * Vec3::forward(), {0, -1, 0});
    Quat yawOnly = Quat::euler(0, 90, 0);
    expectNear(yawOnly * Vec3::forward(), {1, 0, 0});  // left-handed: +y turns +z towards +x
    Quat all = Quat::euler(30, 60, 45);
    // The rightmost factor acts first: 45 about z, then 30 about x, then 60 about y.
    Quat manual = Quat::axisAngle({0, 1, 0}, 60) * Quat::axisAngle({1, 0, 0}, 30) * Quat::axisAngle({0, 0, 1}, 45);
    expectSameRotation(all, manual);
}

TEST(Placement, AttachAndDetachKeepTheWorldPose) {
    Engine engine;
    Scene& s = engine.scene();
    SceneObject& parent = s.create("parent");
    parent.placement().setPosition({10, 2, -5});
    parent.placement().setEulerAngles({0, 90, 0});
    parent.placement().setLocalScale({2, 2, 2});
    SceneObject& child = s.create("child");
    child.placement().setPosition({1, 1, 1});
    child.placement().setEulerAngles({0, 30, 10});
    // Taken before attaching, as the reference for both the attach and the detach checks.
    Quat worldRot = child.placement().rotation();

    child.attachTo(&parent);
    expectNear(child.placement().position(), {1, 1, 1});
    expectSameRotation(child.placement().rotation(), worldRot);
    // Under a parent scaled by 2 this holds only if attaching brings the child's local scale to
    // 0.5.
    expectNear(child.placement().lossyScale(), {1, 1, 1});

    // It now moves with the parent.
    parent.placement().translate({0, 0, 1});  // own forward = world +x after the 90 degree yaw
    expectNear(parent.placement().position(), {11, 2, -5});
    // The parent's step of 1 along world x carries over unchanged: the child goes from x = 1 to x
    // = 2.
    expectNear(child.placement().position(), {2, 1, 1});

    child.detach();
    EXPECT_EQ(child.parent(), nullptr);
    // Detaching keeps the pose of this moment, not the one the child had before it was attached.
    expectNear(child.placement().position(), {2, 1, 1});
    expectSameRotation(child.placement().rotation(), worldRot);
}

TEST(Placement, LocalValuesAndOwnAxes) {
    Engine engine;
    SceneObject& parent = engine.scene().create("p");
    parent.placement().setEulerAngles({0, 180, 0});
    SceneObject& child = engine.scene().create("c", &parent);
    child.placement().setLocalPosition({0, 0, 2});
    // The parent's half turn takes the local offset (0, 0, 2) to (0, 0, -2).
    expectNear(child.placement().position(), {0, 0, -2});
    expectNear(child.placement().forward(), {0, 0, -1});
    child.placement().rotate({0, 90, 0});  // about its own up
    // 180 from the parent plus 90 of its own makes a yaw of 270, which points forward at -x; the
    // local angles below hold just the 90.
    expectNear(child.placement().forward(), {-1, 0, 0});
    expectNear(child.placement().localEulerAngles(), {0, 90, 0}, 1e-3f);
    expectNear(child.placement().inverseTransformPoint(child.placement().transformPoint({1, 2, 3})), {1, 2, 3});
}

TEST(Scene, FindsByNamePathAndTag) {
    Engine engine;
    Scene& s = engine.scene();
    SceneObject& player = s.create("player");
    SceneObject& wheels = s.create("wheels", &player);
    SceneObject& fl = s.create("FL", &wheels);
    s.create("FR", &wheels);
    SceneObject& terrain = s.create("Track (copy)");
    terrain.setTag("Terrain");
    terrain.hide();

    EXPECT_EQ(s.find("player"), &player);
    EXPECT_EQ(s.find("player/wheels/FL"), &fl);
    EXPECT_EQ(s.find("FL"), &fl);
    // A path must match to its last part; finding "player/wheels" is not enough.
    EXPECT_EQ(s.find("player/wheels/BL"), nullptr);
    EXPECT_EQ(player.child("wheels/FL"), &fl);
    EXPECT_EQ(s.findWithTag("Terrain"), &terrain);  // hidden objects are still found
    EXPECT_EQ(fl.path(), "player/wheels/FL");
    EXPECT_FALSE(fl.shown() == false);
    player.hide();
    // Hiding the parent changes what shown() says of its descendants but leaves their own flag,
    // read by shownSelf(), as it was.
    EXPECT_FALSE(fl.shown());
    EXPECT_TRUE(fl.shownSelf());
}

TEST(Scene, TemplateCopiesAreFreshAndNamedWithCopySuffix) {
    Engine engine;
    Scene& s = engine.scene();
    Template gate{"StartGate", [](Scene& sc) -> SceneObject& {
                      SceneObject& root = sc.create("StartGate");
                      sc.create("Start", &root).placement().setLocalPosition({0, 1, 0});
                      return root;
                  }};
    SceneObject* a = s.instantiate(gate, {5, 0, 0}, Quat::euler(0, 90, 0));
    SceneObject* b = s.instantiate(gate, {-5, 0, 0}, Quat::identity());
    // Fatal on failure, because both pointers are dereferenced below.
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name(), "StartGate (copy)");
    // "Start" sits 1 above the root, on the yaw axis, so the 90 degree turn does not shift it: (5,
    // 0, 0) + (0, 1, 0).
    expectNear(a->child("Start")->placement().position(), {5, 1, 0});
    expectNear(b->child("Start")->placement().position(), {-5, 1, 0});
}

TEST(Scene, HandlesReadAsGoneAfterDestruction) {
    LogCapture log;
    Engine engine;
    Scene& s = engine.scene();
    SceneObject& car = s.create("player");
    SceneObject& wheel = s.create("FL", &car);
    auto& src = wheel.add<Component>();
    Ref<SceneObject> carRef(&car), wheelRef(&wheel);
    Ref<Component> compRef(&src);

    // Destroying the car takes the wheel below it and the wheel's component along, so all three
    // handles must turn false.
    s.destroy(&car);
    // Gone at once, for finds and handles, although memory is kept to the frame's end.
    EXPECT_FALSE(carRef);
    EXPECT_FALSE(wheelRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(compRef.get(), nullptr);
    EXPECT_EQ(s.find("player"), nullptr);
    // get() gives null for a gone object, while access through the arrow throws.
    EXPECT_THROW(carRef->name(), GoneError);

    // A fresh object of the same name is a different object.
    SceneObject& car2 = s.create("player");
    // Runs past the end of the frame with old and new "player" both pending: the clean-up must
    // spare the new one, and the old handle must not come back to life.
    engine.frame(1.0f / 60);
    EXPECT_EQ(s.find("player"), &car2);
    EXPECT_FALSE(carRef);
    Ref<SceneObject> unassigned;
    EXPECT_THROW(unassigned->name(), GoneError);
}

TEST(Scene, DestroyAfterADelayOfGameTime) {
    Engine engine;
    Scene& s = engine.scene();
    Ref<SceneObject> splash(&s.create("splash"));
    s.destroy(splash.get(), 5.0f);
    // 4.9 stops just short of the 5 second delay and the further 0.2 reaches 5.1, so neither check
    // hangs on the exact frame in which the delay runs out.
    engine.runFor(4.9f);
    EXPECT_TRUE(splash);
    engine.runFor(0.2f);
    EXPECT_FALSE(splash);
}
