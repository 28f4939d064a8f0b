// Particles as state: emission follows the distance the emitter travels and
// never exceeds the particle limit.
#include <gtest/gtest.h>

#include "platform/Effects.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

using namespace sr;

// Moves or rests an emitter for a set number of frames, then compares its live particle count with
// its running total. Travel, lifetime, the cap and stop() each get numbers that let one of them
// decide the result.
TEST(Particles, EmitPerMetreTravelledUpToTheirLimit) {
    Engine engine;
    SceneObject& car = engine.scene().create("car");
    SceneObject& skid = engine.scene().create("skid", &car);
    auto& p = skid.add<Particles>();
    p.emissionRateOverDistance = 4.0f;  // per metre
    p.startLifetime = 100.0f;
    p.maxParticles = 1000;
    engine.frame(1.0f / 60.0f);
    // The car covers 60 x 10/60 = 10 m, so 4 per metre gives about 40. Only the parent moves, so
    // the child's travel has to include it.
    for (int i = 0; i < 60; ++i) {  // 10 m/s for a second
        car.placement().translate({0, 0, 10.0f / 60.0f});
        engine.frame(1.0f / 60.0f);
    }
    EXPECT_NEAR(p.totalEmitted(), 40, 1);
    EXPECT_EQ(p.particleCount(), p.totalEmitted());

    p.maxParticles = 25;  // a lower limit takes effect at once
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(p.particleCount(), 25);
    // Another 10 m would ask for 40 more.
    for (int i = 0; i < 60; ++i) {
        car.placement().translate({0, 0, 10.0f / 60.0f});
        engine.frame(1.0f / 60.0f);
    }
    EXPECT_EQ(p.particleCount(), 25) << "full: no more are born";

    p.maxParticles = 0;
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(p.particleCount(), 0);
}

TEST(Particles, StandingStillEmitsNothingAndOldParticlesDie) {
    Engine engine;
    SceneObject& o = engine.scene().create("fog");
    auto& p = o.add<Particles>();
    p.emissionRateOverDistance = 100.0f;
    p.startLifetime = 0.5f;
    engine.runFor(1.0f);
    EXPECT_EQ(p.totalEmitted(), 0);
    p.emit(5);
    EXPECT_EQ(p.particleCount(), 5);
    // Past the 0.5 s lifetime, so all five have died.
    engine.runFor(0.6f);
    EXPECT_EQ(p.particleCount(), 0);
    p.stop();
    // At 100 per metre this jump would otherwise emit about 5000.
    o.placement().translate({0, 0, 50.0f});
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(p.totalEmitted(), 5) << "a stopped emitter emits nothing";
}
