// What the renderer reads from a particle system: where each live particle is,
// how it moves, its size and colour.
#include <gtest/gtest.h>

#include "platform/Effects.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

using namespace sr;

TEST(ParticleState, TrailParticlesLieAlongThePathAndKeepTheirLook) {
    Engine engine;
    SceneObject& sled = engine.scene().create("sled");
    auto& p = sled.add<Particles>();
    p.emissionRateOverDistance = 10.0f;  // per metre
    // Far longer than the test runs, so no particle expires and the counts stay exact. With zero
    // speed each one also remains at its birth place.
    p.startLifetime = 100.0f;
    p.startSpeed = 0.0f;
    p.startSize = 0.35f;
    p.startColor = {0.91f, 0.81f, 0.59f, 0.12f};
    // A tick at the origin first, so that the next one sees a move from z = 0 to z = 2.
    engine.frame(1.0f / 60.0f);
    sled.placement().setPosition({0, 0, 2.0f});  // 2 m in one tick: 20 particles
    engine.frame(1.0f / 60.0f);
    ASSERT_EQ(p.particleCount(), 20);
    float lastZ = -1.0f;
    for (const Particle& q : p.particles()) {
        EXPECT_GT(q.position.z, lastZ) << "born in order along the path, oldest first";
        EXPECT_LE(q.position.z, 2.0f + 1e-4f);
        lastZ = q.position.z;
        EXPECT_EQ(q.size, 0.35f);
        EXPECT_EQ(q.color, p.startColor);
    }
    // At 10 per metre the particles are 0.1 m apart, so the oldest should lie within the first
    // step or so.
    EXPECT_LT(p.particles().front().position.z, 0.2f) << "no gap at the start of the tick";

    sled.placement().setPosition({0, 0, 50.0f});
    // Stopped before the tick, otherwise the 48 m jump would itself leave a trail of about 480
    // particles.
    p.stop();
    engine.frame(1.0f / 60.0f);
    EXPECT_LE(p.particles().back().position.z, 2.0f + 1e-4f) << "live particles stay where they were born";
}

TEST(ParticleState, ParticlesFlyAlongTheEmitterAndFallWithGravity) {
    Engine engine;
    SceneObject& o = engine.scene().create("splash");
    o.placement().setEulerAngles({-90.0f, 0.0f, 0.0f});  // forward turned to point up
    auto& p = o.add<Particles>();
    p.startSpeed = 6.0f;
    // No spread, so the whole speed goes along the emitter's forward axis, here world up.
    p.coneAngle = 0.0f;
    p.startLifetime = 10.0f;
    engine.frame(1.0f / 60.0f);
    p.emit(1);
    ASSERT_EQ(p.particleCount(), 1);
    EXPECT_NEAR(p.particles().front().velocity.y, 6.0f, 1e-3f);
    engine.runFor(0.5f);
    // 6 m/s for 0.5 s gives 3 m; the tolerance covers about one and a half ticks of travel.
    EXPECT_NEAR(p.particles().front().position.y, 3.0f, 0.15f) << "no gravity by default";

    // Set while the particle is in flight, so gravity must act on live particles too. After one
    // second the speed is about 6 - 9.81 = -3.8 m/s.
    p.gravityModifier = 1.0f;
    engine.runFor(1.0f);
    EXPECT_LT(p.particles().front().velocity.y, -3.0f) << "falling back after a second";
}
