// Trigger volumes: one entry per entry, delivered after the step to the entering
// body's object and to the trigger's, in a fixed order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/PhysicsFixture.h"

using namespace physics_test;

namespace {

std::vector<std::string> gEntries;

// Notes "<this object> <- <other object>" for every entry it is told of.
class EntryLog : public Component {
public:
    std::string_view componentName() const override { return "EntryLog"; }
    void triggerEnter(SceneObject& other) override {
        gEntries.push_back(object().name() + " <- " + other.name() + " @" + std::to_string(clock().now()));
    }
};

SceneObject& makeGate(Scene& scene, const char* name, Vec3 at) {
    SceneObject& g = scene.create(name);
    auto& box = g.add<BoxCollider>();
    box.size = {6.0f, 4.0f, 1.0f};
    box.isTrigger = true;
    g.add<EntryLog>();
    g.placement().setPosition(at);
    return g;
}

// A floating body whose collider is on a child, like a car's chassis.
Body& makeSled(Scene& scene, const char* name, Vec3 at) {
    SceneObject& root = scene.create(name);
    auto& body = root.add<Body>();
    body.useGravity = false;
    root.add<EntryLog>();
    SceneObject& shell = scene.create("shell", &root);
    auto& box = shell.add<BoxCollider>();
    box.size = {1.0f, 1.0f, 2.0f};
    root.placement().setPosition(at);
    return body;
}

std::vector<std::string> names(const std::vector<std::string>& entries) {
    std::vector<std::string> out;
    for (auto& e : entries) out.push_back(e.substr(0, e.find(" @")));
    return out;
}

}  // namespace

TEST(PhysicsTrigger, ABodyDrivenThroughAGateEntersOnceAndAgainAfterLeaving) {
    gEntries.clear();
    Engine engine;
    makeGate(engine.scene(), "Start", {0.0f, 1.0f, 10.0f});
    Body& sled = makeSled(engine.scene(), "player", {0.0f, 1.0f, 0.0f});
    sled.setVelocity({0.0f, 0.0f, 10.0f});
    engine.runFor(2.0f);  // through the gate and 10 m beyond
    ASSERT_EQ(names(gEntries), (std::vector<std::string>{"player <- Start", "Start <- player"}));
    // The front face (z + 1) reaches the gate's back face (z = 9.5) after 0.85 s.
    float at = std::stof(gEntries[0].substr(gEntries[0].find('@') + 1));
    EXPECT_NEAR(at, 0.86f, 0.021f);

    sled.setVelocity({0.0f, 0.0f, -10.0f});  // back through it
    engine.runFor(2.0f);
    EXPECT_EQ(names(gEntries), (std::vector<std::string>{"player <- Start", "Start <- player", "player <- Start",
                                                         "Start <- player"}));
}

TEST(PhysicsTrigger, SimultaneousEntriesComeInCreationOrderEveryRun) {
    auto run = [] {
        gEntries.clear();
        Engine engine;
        // Both gates reached in the same step by both sleds.
        makeGate(engine.scene(), "Point2", {0.0f, 1.0f, 5.0f});
        makeGate(engine.scene(), "Point1", {0.0f, 1.0f, 5.0f});
        Body& b = makeSled(engine.scene(), "second", {1.5f, 1.0f, 0.0f});
        Body& a = makeSled(engine.scene(), "first", {-1.5f, 1.0f, 0.0f});
        a.setVelocity({0.0f, 0.0f, 5.0f});
        b.setVelocity({0.0f, 0.0f, 5.0f});
        engine.runFor(1.5f);
        return names(gEntries);
    };
    std::vector<std::string> expected{"second <- Point2", "Point2 <- second", "second <- Point1", "Point1 <- second",
                                      "first <- Point2",  "Point2 <- first",  "first <- Point1",  "Point1 <- first"};
    EXPECT_EQ(run(), expected);
    EXPECT_EQ(run(), expected);
}

TEST(PhysicsTrigger, NoEntryForStaticCollidersHiddenGatesOrBodiesThatOnlyPassNear) {
    gEntries.clear();
    Engine engine;
    SceneObject& hidden = makeGate(engine.scene(), "Finish", {0.0f, 1.0f, 6.0f});
    hidden.hide();
    makeGate(engine.scene(), "Point3", {10.0f, 1.0f, 6.0f});  // 10 m to the side
    Body& sled = makeSled(engine.scene(), "player", {0.0f, 1.0f, 0.0f});
    sled.setVelocity({0.0f, 0.0f, 10.0f});
    engine.runFor(2.0f);
    EXPECT_TRUE(gEntries.empty());
    EXPECT_GT(sled.object().placement().position().z, 15.0f) << "a trigger never blocks";
}

TEST(PhysicsTrigger, AnEntryThatDestroysTheCarStopsFurtherDeliveriesToIt) {
    gEntries.clear();
    Engine engine;
    // Two gates in the same place: the first entry destroys the sled.
    class Wrecker : public Component {
    public:
        void triggerEnter(SceneObject& other) override { scene().destroy(&other); }
    };
    SceneObject& a = makeGate(engine.scene(), "A", {0.0f, 1.0f, 5.0f});
    a.add<Wrecker>();
    makeGate(engine.scene(), "B", {0.0f, 1.0f, 5.0f});
    Body& sled = makeSled(engine.scene(), "player", {0.0f, 1.0f, 0.0f});
    sled.setVelocity({0.0f, 0.0f, 10.0f});
    engine.runFor(1.0f);
    EXPECT_EQ(names(gEntries), (std::vector<std::string>{"player <- A", "A <- player"}));
    EXPECT_EQ(engine.faultCount(), 0);
}
