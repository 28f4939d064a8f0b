#pragma once
// Particles and lights as scene state. The renderer draws them; headless, a
// particle system still counts what it would emit, so tests can see it.
#include <cstdint>
#include <deque>
#include <string_view>

#include "platform/Clock.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace sr {

// One live particle, in world space (it stays where it was born as the emitter moves on).
struct Particle {
    Vec3 position;   // m, world
    Vec3 velocity;   // m/s, world
    float size = 1;  // m, diameter of its quad
    Color color;     // startColor at birth
    double birth = 0;  // game time of its birth, s
};

// Emits particles as its object travels (emissionRateOverDistance per metre) and
// over time (emissionRateOverTime per second), up to maxParticles alive at once;
// each lives startLifetime seconds. Counting runs in the frame tick.
// A particle leaves along the object's forward (+z) within coneAngle of it, at
// startSpeed; those owed to distance are spread along the path travelled in the
// tick, so a trail has no gaps. The directions come from the emitter's own
// generator, never from the engine's Random, so drawing effects leaves the
// game's draws as they were.
class Particles : public Component {
public:
    std::string_view componentName() const override { return "Particles"; }

    int maxParticles = 1000;
    float emissionRateOverDistance = 0.0f;  // particles per metre travelled
    float emissionRateOverTime = 0.0f;      // particles per second
    float startLifetime = 1.0f;             // s
    float startSize = 1.0f;                 // m
    float startSpeed = 1.0f;                // m/s
    Color startColor = Color::white();
    float coneAngle = 25.0f;                // degrees, half-angle of the emission cone
    float gravityModifier = 0.0f;           // x 9.81 m/s^2 pulling live particles down (splashes fall back)

    void play() { emitting_ = true; }
    void stop() { emitting_ = false; }
    bool isEmitting() const { return emitting_; }
    // Emits n at once (within the limit).
    void emit(int n);
    // Alive now, never above maxParticles.
    int particleCount() const { return static_cast<int>(live_.size()); }
    long totalEmitted() const { return total_; }
    // The live particles, oldest first.
    const std::deque<Particle>& particles() const { return live_; }

    void create() override;
    void frameTick() override;

private:
    void expire(double now);
    // Emits n (within the limit), born spread from `from` to `to` (world).
    void emitAlong(int n, Vec3 from, Vec3 to);
    Vec3 launchVelocity();
    float nextUnit();  // 0..1 from the emitter's own generator
    bool emitting_ = true;
    bool started_ = false;
    Vec3 lastPos_{};
    float carry_ = 0.0f;          // fraction of a particle owed to the next tick
    std::deque<Particle> live_;   // oldest first
    long total_ = 0;
    uint32_t seed_ = 0x9e3779b9u;
};

enum class LightShadows { None, Hard, Soft };
enum class ShadowResolution { Low, Medium, High, VeryHigh };
enum class LightType { Point, Spot, Directional };

class Light : public Component {
public:
    std::string_view componentName() const override { return "Light"; }
    // A directional light takes the engine's chosen sun shadows, if any (Engine::sunShadows).
    void create() override;

    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;  // 0 = off
    float range = 10.0f;     // m (point and spot)
    float spotAngle = 30.0f; // degrees (spot)
    LightShadows shadows = LightShadows::None;
    ShadowResolution shadowResolution = ShadowResolution::Medium;
};

}  // namespace sr
