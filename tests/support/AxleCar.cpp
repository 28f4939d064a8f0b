#include "support/AxleCar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "content/sound/SoundDsp.h"
#include "platform/Audio.h"
#include "platform/Effects.h"
#include "platform/Math.h"
#include "platform/Physics.h"
#include "vehicle/CarController1.h"

namespace content {
namespace {

constexpr int kRate = 22050;  // Hz; an engine rumble needs no more

std::shared_ptr<sr::AudioClip> blank(const char* name, float seconds) { return dsp::blank(name, seconds, kRate); }

void normalise(sr::AudioClip& c, float peak) { dsp::normalise(c.samples, peak); }

// Wheel geometry: mounts 0.15 m above the body origin, 1.45 m ahead of and behind it.
constexpr float kWheelRadius = 0.38f;  // m
constexpr float kTrackHalf = 0.75f;    // m, half the track width
constexpr float kAxleZ = 1.45f;        // m
constexpr float kMountY = 0.15f;       // m

sr::WheelCollider& makeWheel(sr::Scene& scene, sr::SceneObject& wheels, const char* name, float x, float z) {
    sr::SceneObject& w = scene.create(name, &wheels);
    w.placement().setLocalPosition({x, kMountY, z});
    auto& wc = w.add<sr::WheelCollider>();
    wc.radius = kWheelRadius;
    wc.mass = 20.0f;
    wc.suspensionDistance = 0.3f;
    wc.suspensionSpring = {30000.0f, 4000.0f, 0.5f};
    // The visible model: the controller puts it on the wheel's world pose every step.
    sr::SceneObject& model = scene.create("model", &w);
    model.placement().setLocalPosition({0.0f, -0.15f, 0.0f});
    return wc;
}

sr::SceneObject& build(sr::Scene& scene) {
    sr::SceneObject& root = scene.create("AxleCar");
    auto& body = root.add<sr::Body>();  // before the controller, which reads it at creation
    body.setMass(1000.0f);
    auto& chassis = root.add<sr::BoxCollider>();
    chassis.center = {0.0f, 0.5f, 0.0f};
    chassis.size = {1.6f, 0.5f, 3.6f};

    sr::SceneObject& centre = scene.create("center", &root);
    centre.placement().setLocalPosition({0.0f, 0.3f, 0.05f});  // low, a little forward

    sr::SceneObject& wheels = scene.create("wheels", &root);
    AxleInfo front{&makeWheel(scene, wheels, "FL", -kTrackHalf, kAxleZ),
                   &makeWheel(scene, wheels, "FR", kTrackHalf, kAxleZ), false, true};
    AxleInfo rear{&makeWheel(scene, wheels, "BL", -kTrackHalf, -kAxleZ),
                  &makeWheel(scene, wheels, "BR", kTrackHalf, -kAxleZ), true, false};

    sr::SceneObject& brake = scene.create("stopFar", &root);
    brake.placement().setLocalPosition({0.0f, 0.6f, -1.82f});
    auto& light = brake.add<sr::Light>();
    light.color = sr::Color::red();
    light.intensity = 0.0f;
    light.range = 4.0f;

    sr::SceneObject& engine = scene.create("soundMotor", &root);
    engine.add<sr::AudioSource>();
    sr::SceneObject& starter = scene.create("soundStart", &root);
    starter.add<sr::AudioSource>();

    auto& cc = root.add<CarController1>();
    cc.axleInfos = {front, rear};
    cc.maxMotorTorque = 900.0f;   // N·m per driven wheel at full throttle
    cc.maxSteeringAngle = 30.0f;  // degrees
    cc.maxBrakeTor = 1500.0f;     // N·m per wheel
    cc.stopFar = &light;
    cc.soundMotor = &engine;
    cc.motorSound = axleCarEngineLoop();
    cc.soundStart = &starter;
    cc.strt = axleCarStarter();
    cc.center = &centre;
    return root;
}

}  // namespace

sr::Template axleCar() { return sr::Template{"AxleCar", build}; }

sr::ClipRef axleCarEngineLoop() {
    // 0.5 s holding a whole number of cycles of every partial, so the loop has no seam:
    // a 60 Hz firing rumble with a few harmonics and a little uneven combustion.
    auto c = blank("axleEngine", 0.5f);
    const float partials[][2] = {{60.0f, 1.0f}, {120.0f, 0.6f}, {180.0f, 0.35f}, {240.0f, 0.2f}, {30.0f, 0.3f}};
    for (size_t i = 0; i < c->samples.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float v = 0;
        for (auto& p : partials) v += p[1] * std::sin(2 * sr::kPi * p[0] * t);
        float rough = 1.0f + 0.15f * std::sin(2 * sr::kPi * 14.0f * t);  // 7 cycles per loop
        c->samples[i] = v * rough;
    }
    normalise(*c, 0.7f);
    return c;
}

sr::ClipRef axleCarStarter() {
    // The starter motor whines while the engine turns over in compression pulses
    // (about 9 a second, speeding up), then the engine catches for the last 0.15 s.
    auto c = blank("axleStarter", 1.1f);
    uint32_t noise = 4242;
    double pulsePhase = 0;
    for (size_t i = 0; i < c->samples.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        noise = noise * 1664525u + 1013904223u;
        float n = (static_cast<float>(noise >> 8) / 8388608.0f) - 1.0f;
        pulsePhase += (9.0 + 4.0 * t) / kRate;
        float pulse = 0.5f + 0.5f * static_cast<float>(std::cos(2.0 * sr::kPi * pulsePhase));
        float whine = 0.4f * std::sin(2 * sr::kPi * (420.0f + 60.0f * t) * t);
        float crank = pulse * pulse * (0.8f * std::sin(2 * sr::kPi * 95.0f * t) + 0.3f * n);
        float caught = t > 0.95f ? std::min(1.0f, (t - 0.95f) * 20.0f) * std::sin(2 * sr::kPi * 60.0f * t) : 0.0f;
        float fadeIn = std::min(1.0f, t * 50.0f);
        c->samples[i] = fadeIn * (whine + crank + caught);
    }
    normalise(*c, 0.8f);
    return c;
}

}  // namespace content
