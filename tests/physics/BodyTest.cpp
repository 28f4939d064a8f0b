// Rigid bodies: drag and gravity exactly as documented, force modes, centre of
// mass, teleports, hiding and destruction, kinematic bodies, bad values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Log.h"
#include "support/PhysicsFixture.h"
#include "support/LogCapture.h"

using namespace physics_test;

namespace {

// Checks Body through a fresh Engine in each test, so no velocity carries over from one test to
// the next. The helper's crates are 1 m cubes whose faces lie 0.5 m from their position, and the
// ray hits and resting heights below rely on that. The tests set forces, velocities or placements
// between steps, advance with frame or runFor, then read the result from the body, its placement
// or a raycast. Expected numbers assume a 0.02 s step that updates the velocity first and then
// moves with the new velocity.
Body& makeCrate(Scene& scene, Vec3 at, float mass = 1200.0f) {
    SceneObject& o = scene.create("crate");
    auto& body = o.add<Body>();
    body.setMass(mass);
    o.add<BoxCollider>().size = {1.0f, 1.0f, 1.0f};
    o.placement().setPosition(at);
    return body;
}

using LogCapture = testsupport::LogCapture;

}  // namespace

TEST(PhysicsBody, DragDividesTheVelocityEveryStepAndGravityCanBeSwitchedOff) {
    Engine engine;
    Body& floating = makeCrate(engine.scene(), {0, 10, 0});
    floating.useGravity = false;
    floating.drag = 0.5f;
    floating.angularDrag = 0.0f;
    floating.setVelocity({10, 0, 0});
    Body& falling = makeCrate(engine.scene(), {5, 10, 0});
    engine.runFor(1.0f);  // 50 steps
    // Each step divides the speed by 1 + 0.5 * 0.02 = 1.01, so 10 m/s ends near 6.080 after 50
    // steps. A continuous decay would give 6.065, which the tolerance tells apart.
    EXPECT_NEAR(floating.velocity().x, 10.0f * std::pow(1.0f / 1.01f, 50.0f), 1e-4f);
    EXPECT_FLOAT_EQ(floating.velocity().y, 0.0f);
    EXPECT_NEAR(falling.velocity().y, -9.81f, 1e-3f);
    // The drop is 9.81 * 0.0004 * (1 + 2 + ... + 50) = 5.003 m. The exact parabola gives 4.905 m,
    // so another order of integration would fail here.
    EXPECT_NEAR(falling.object().placement().position().y, 10.0f - 0.5f * 9.81f * 1.02f, 0.01f);  // steps of v*dt after v += g*dt
}

// Force and Acceleration are multiplied by the step length, Impulse and VelocityChange are not;
// Force and Impulse are also divided by the mass. So 1200 N on 1200 kg is 1 m/s^2, or 0.02 m/s
// after one step, while an impulse of 1200 gives the full 1 m/s.
TEST(PhysicsBody, ForceModesActOverTheNextStep) {
    struct Case {
        ForceMode mode;
        float amount;
        float expectDv;  // m/s on 1200 kg after one 0.02 s step
    } cases[] = {
        {ForceMode::Force, 1200.0f, 0.02f},
        {ForceMode::Acceleration, 1.0f, 0.02f},
        {ForceMode::Impulse, 1200.0f, 1.0f},
        {ForceMode::VelocityChange, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        Engine engine;
        Body& b = makeCrate(engine.scene(), {0, 10, 0});
        b.useGravity = false;
        engine.frame(0.02f);
        b.addForce({c.amount, 0, 0}, c.mode);
        engine.frame(0.02f);
        EXPECT_NEAR(b.velocity().x, c.expectDv, 1e-5f) << static_cast<int>(c.mode);
        engine.frame(0.02f);
        EXPECT_NEAR(b.velocity().x, c.expectDv, 1e-5f) << "a force lasts one step only";
    }
    // Off the centre, a push also spins it.
    Engine engine;
    Body& b = makeCrate(engine.scene(), {0, 10, 0});
    b.useGravity = false;
    engine.frame(0.02f);
    // The lever (0, 0.5, 0) crossed with the impulse (0, 0, 100) gives (50, 0, 0), a spin about
    // +x. A uniform 1 m cube of 1200 kg has an inertia of 200 kg*m^2, so about 0.25 rad/s is
    // expected.
    b.addForceAtPosition({0, 0, 100.0f}, b.worldCenterOfMass() + Vec3{0, 0.5f, 0}, ForceMode::Impulse);
    engine.frame(0.02f);
    EXPECT_NEAR(b.velocity().z, 100.0f / 1200.0f, 1e-5f);
    EXPECT_GT(b.angularVelocity().x, 0.1f) << "a push high up on the back tips it forward (+y towards +z)";
}

TEST(PhysicsBody, MovingTheCentreOfMassLeavesTheObjectWhereItIs) {
    Engine engine;
    SceneObject& o = engine.scene().create("box");
    Body& b = o.add<Body>();
    auto& box = o.add<BoxCollider>();
    box.center = {0, 1, 0};
    box.size = {2, 2, 2};
    b.useGravity = false;
    o.placement().setPosition({3, 4, 5});
    o.placement().setEulerAngles({0, 90, 0});
    engine.frame(0.02f);
    EXPECT_NEAR(b.centerOfMass().y, 1.0f, 1e-6f) << "until set: the middle of the colliders";
    // The centre is given in the object's local space. The quarter turn makes (0.5, 0.2, 0) into
    // (0, 0.2, -0.5), and adding the position (3, 4, 5) gives the world point (3, 4.2, 4.5)
    // checked below.
    b.setCenterOfMass({0.5f, 0.2f, 0});
    engine.frame(0.02f);
    Vec3 p = o.placement().position();
    EXPECT_NEAR(distance(p, {3, 4, 5}), 0.0f, 1e-5f);
    Vec3 com = b.worldCenterOfMass();
    EXPECT_NEAR(com.x, 3.0f, 1e-5f);  // local +x is world -z after the quarter turn
    EXPECT_NEAR(com.y, 4.2f, 1e-5f);
    EXPECT_NEAR(com.z, 4.5f, 1e-5f);
}

TEST(PhysicsBody, APlacementSetByCodeTeleportsTheBodyKeepingItsVelocity) {
    Engine engine;
    makeGround(engine.scene());
    Body& b = makeCrate(engine.scene(), {0, 0.5f, 0});
    engine.runFor(0.5f);
    b.setVelocity({4, 0, 0});
    b.object().placement().setPosition({50, 20, 50});
    engine.frame(0.02f);
    Vec3 p = b.object().placement().position();
    // One step at 4 m/s adds 0.08 m to the new x, so the body both jumped and kept moving.
    EXPECT_NEAR(p.x, 50.08f, 1e-3f);
    EXPECT_LT(p.y, 20.0f);
    EXPECT_NEAR(b.velocity().x, 4.0f, 1e-4f);
    // At once, without waiting for a step: a ray finds it at the new place.
    b.object().placement().setPosition({-30, 5, 0});
    // No step runs between the move and the ray, so this call has to bring the new placement into
    // the physics world. The ray then meets the crate's top face at 5 + 0.5.
    b.syncFromPlacement();
    RaycastHit hit;
    ASSERT_TRUE(engine.physics().raycast({-30, 15, 0}, {0, -1, 0}, 20.0f, hit));
    EXPECT_EQ(hit.object.get(), &b.object());
    EXPECT_NEAR(hit.point.y, 5.5f, 1e-4f);
}

TEST(PhysicsBody, HiddenBodiesStandStillAndDestroyedOnesLeaveTheWorld) {
    Engine engine;
    Body& hidden = makeCrate(engine.scene(), {0, 10, 0});
    Body& doomed = makeCrate(engine.scene(), {5, 10, 0});
    engine.frame(0.02f);
    hidden.object().hide();
    engine.runFor(1.0f);
    // The single step before hiding moved it 0.0039 m; the second spent hidden must add nothing.
    EXPECT_FLOAT_EQ(hidden.object().placement().position().y, 10.0f - 9.81f * 0.02f * 0.02f);
    RaycastHit hit;
    EXPECT_FALSE(engine.physics().raycast({0, 20, 0}, {0, -1, 0}, 30.0f, hit)) << "a hidden body is not there";
    hidden.object().show();
    engine.runFor(0.5f);
    // Falling from rest for 25 steps covers about 1.28 m, which leaves it near 8.72.
    EXPECT_LT(hidden.object().placement().position().y, 9.0f) << "shown again, it falls on";

    // With no ground here, this crate has fallen to about -1.5 by now, still within the ray's
    // reach down to -10. After another 0.1 s it would be near -3, so the miss below comes from the
    // destruction and not from range.
    ASSERT_TRUE(engine.physics().raycast({5, 20, 0}, {0, -1, 0}, 30.0f, hit));
    engine.scene().destroy(&doomed.object());
    engine.runFor(0.1f);
    EXPECT_FALSE(engine.physics().raycast({5, 20, 0}, {0, -1, 0}, 30.0f, hit));
    EXPECT_EQ(engine.faultCount(), 0);
}

TEST(PhysicsBody, AKinematicBodyFollowsItsPlacementAndCarriesWhatRidesOnIt) {
    Engine engine;
    SceneObject& lift = engine.scene().create("lift");
    Body& lb = lift.add<Body>();
    lb.isKinematic = true;
    lift.add<BoxCollider>().size = {10, 1, 10};
    // The crate starts in exact contact: the lift's top and the crate's underside are both at 0.5.
    Body& crate = makeCrate(engine.scene(), {0, 1.0f, 0}, 50.0f);
    for (int i = 1; i <= 100; ++i) {
        lift.placement().setPosition({0, 0.01f * i, 0});  // 0.6 m/s up
        engine.frame(1.0f / 60.0f);
    }
    EXPECT_FLOAT_EQ(lift.placement().position().y, 1.0f) << "only code moves it";
    EXPECT_NEAR(crate.object().placement().position().y, 2.0f, 0.03f) << "the crate rides on top";
}

TEST(PhysicsBody, BadValuesAreLoggedOnceAndIgnored) {
    LogCapture log;
    Engine engine;
    Body& b = makeCrate(engine.scene(), {0, 10, 0}, 80.0f);
    engine.frame(0.02f);
    b.setMass(0.0f);
    b.setMass(-5.0f);
    EXPECT_FLOAT_EQ(b.mass(), 80.0f);
    // The two non-finite values go in by different calls but share one log line, whereas each
    // rejected mass gets its own.
    b.setVelocity({NAN, 0, 0});
    b.addForce({0, INFINITY, 0});
    engine.frame(0.02f);
    EXPECT_TRUE(std::isfinite(b.velocity().x));
    EXPECT_TRUE(std::isfinite(b.object().placement().position().y));
    ASSERT_EQ(log.lines.size(), 3u);  // two masses, then one line for the non-finite values
    EXPECT_NE(log.lines[0].find("mass"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[2].find("not a finite number"), std::string::npos) << log.lines[2];
}
