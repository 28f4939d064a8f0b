#pragma once
// Particles and lights as scene state. The renderer draws them; headless, a
// particle system still counts what it would emit, so tests can see it.
#include <deque>
#include <string_view>

#include "platform/Clock.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace sr {

// Emits particles as its object travels (emissionRateOverDistance per metre) and
// over time (emissionRateOverTime per second), up to maxParticles alive at once;
// each lives startLifetime seconds. Counting runs in the frame tick.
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

    void play() { emitting_ = true; }
    void stop() { emitting_ = false; }
    bool isEmitting() const { return emitting_; }
    // Emits n at once (within the limit).
    void emit(int n);
    // Alive now, never above maxParticles.
    int particleCount() const { return static_cast<int>(births_.size()); }
    long totalEmitted() const { return total_; }

    void create() override;
    void frameTick() override;

private:
    void expire(double now);
    bool emitting_ = true;
    bool started_ = false;
    Vec3 lastPos_{};
    float carry_ = 0.0f;          // fraction of a particle owed to the next tick
    std::deque<double> births_;   // game time of each live particle, oldest first
    long total_ = 0;
};

enum class LightShadows { None, Hard, Soft };
enum class ShadowResolution { Low, Medium, High, VeryHigh };
enum class LightType { Point, Spot, Directional };

class Light : public Component {
public:
    std::string_view componentName() const override { return "Light"; }

    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;  // 0 = off
    float range = 10.0f;     // m (point and spot)
    float spotAngle = 30.0f; // degrees (spot)
    LightShadows shadows = LightShadows::None;
    ShadowResolution shadowResolution = ShadowResolution::Medium;
};

}  // namespace sr
