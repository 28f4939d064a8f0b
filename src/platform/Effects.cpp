/*
 * Moves and ages particles on the frame tick, and gives directional lights their shadows at
 * creation. Each tick measures the path travelled, drops expired particles, moves the rest, then
 * turns distance and time into a whole number of births. Births go through emitAlong, which
 * enforces the limit.
 */
#include "platform/Effects.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace sr {

void Particles::create() {
    lastPos_ = object().placement().position();
    started_ = true;
}

// Checking the front is enough: births are appended in time order and share one startLifetime.
void Particles::expire(double now) {
    while (!live_.empty() && now - live_.front().birth >= startLifetime) live_.pop_front();
}

float Particles::nextUnit() {
    // xorshift32: cheap, deterministic per emitter.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

// The square root keeps directions from crowding the axis: a draw of 0.25 tilts by half of
// coneAngle, not a quarter.
Vec3 Particles::launchVelocity() {
    // A direction inside the cone about +z, uniform in angle, then into the world.
    float tilt = clampf(coneAngle, 0.0f, 180.0f) * kDeg2Rad * std::sqrt(nextUnit());
    float turn = 2.0f * kPi * nextUnit();
    Vec3 local{std::sin(tilt) * std::cos(turn), std::sin(tilt) * std::sin(turn), std::cos(tilt)};
    return object().placement().rotation() * local * startSpeed;
}

void Particles::emitAlong(int n, Vec3 from, Vec3 to) {
    double now = clock().preciseNow();
    expire(now);
    int limit = std::max(0, maxParticles);
    for (int i = 0; i < n; ++i) {
        if (static_cast<int>(live_.size()) >= limit) break;  // full: the rest are not born
        // With n = 4 the births fall at 0.25, 0.5, 0.75 and 1 of the path; `from` is left out
        // because the previous tick's spread ended there.
        float t = n > 1 ? static_cast<float>(i + 1) / static_cast<float>(n) : 1.0f;
        Particle p;
        p.position = from + (to - from) * t;
        p.velocity = launchVelocity();
        p.size = startSize;
        p.color = startColor;
        p.birth = now;
        live_.push_back(p);
        ++total_;
    }
    // A limit lowered below the live count drops the oldest at once.
    while (static_cast<int>(live_.size()) > limit) live_.pop_front();
}

void Particles::emit(int n) {
    Vec3 here = object().placement().position();
    emitAlong(n, here, here);
}

void Particles::frameTick() {
    Vec3 pos = object().placement().position();
    if (!started_) { lastPos_ = pos; started_ = true; }
    Vec3 from = lastPos_;
    float travelled = distance(pos, lastPos_);
    // Updated even while stopped, so play() does not lay a trail across the gap.
    lastPos_ = pos;
    double now = clock().preciseNow();
    expire(now);
    float dt = clock().frameDuration();
    const float fall = 9.81f * gravityModifier * dt;
    // Live particles move before new ones are born, so a newborn stays at its birth point until
    // the next tick.
    for (Particle& p : live_) {
        p.velocity.y -= fall;
        p.position += p.velocity * dt;
    }
    if (!emitting_) {
        carry_ = 0.0f;
        emitAlong(0, pos, pos);  // still applies a lowered limit
        return;
    }
    float owed = carry_ + std::max(0.0f, emissionRateOverDistance) * travelled +
                 std::max(0.0f, emissionRateOverTime) * dt;
    int n = static_cast<int>(std::floor(owed));
    // At 3 per metre, 0.5 m travelled and 0.25 carried, 1.75 are owed: one is born and 0.75
    // carries over.
    carry_ = owed - static_cast<float>(n);
    emitAlong(n, from, pos);
}

void Light::create() {
    if (type != LightType::Directional) return;
    if (const auto& chosen = engine().sunShadows()) {
        shadows = chosen->shadows;
        shadowResolution = chosen->resolution;
    }
}

}  // namespace sr
