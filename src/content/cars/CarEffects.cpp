#include "content/cars/CarEffects.h"

#include "platform/Clock.h"

namespace content {
namespace {

// Cuts the splash's emission after the first moments, so it bursts and falls
// back instead of standing like a fountain.
class SplashBurst : public sr::Component {
public:
    std::string_view componentName() const override { return "SplashBurst"; }
    void create() override { end_ = clock().now() + kBurst; }
    void frameTick() override {
        if (clock().now() < end_) return;
        if (auto* p = object().get<sr::Particles>()) p->stop();
    }

private:
    static constexpr float kBurst = 0.4f;  // s of spray
    float end_ = 0.0f;
};

}  // namespace

sr::Template skidTemplate() {
    return sr::Template{"Sled", [](sr::Scene& scene) -> sr::SceneObject& {
                            sr::SceneObject& o = scene.create("Sled");
                            auto& p = o.add<sr::Particles>();
                            p.maxParticles = 0;  // CarMove sets it from the speed every step
                            p.emissionRateOverDistance = 100.0f;
                            p.emissionRateOverTime = 0.0f;
                            p.startLifetime = 4.0f;  // s: a trail some tens of metres long at speed
                            p.startSize = 0.35f;
                            p.startSpeed = 0.0f;
                            p.startColor = {0.91f, 0.81f, 0.59f, 0.12f};  // until the track's colour arrives
                            return o;
                        }};
}

sr::Template splashTemplate() {
    return sr::Template{"Splash", [](sr::Scene& scene) -> sr::SceneObject& {
                            sr::SceneObject& o = scene.create("Splash");
                            auto& p = o.add<sr::Particles>();
                            p.maxParticles = 160;
                            p.emissionRateOverTime = 400.0f;  // the limit is reached within the burst
                            p.startLifetime = 1.4f;
                            p.startSize = 0.7f;
                            p.startSpeed = 6.0f;
                            p.startColor = {0.85f, 0.93f, 1.0f, 0.75f};
                            o.add<SplashBurst>();
                            return o;
                        }};
}

void setUpFog(sr::Particles& fog) {
    fog.maxParticles = 10;  // CarMove's value at creation, then ten per m/s
    fog.emissionRateOverTime = 30.0f;
    fog.emissionRateOverDistance = 0.0f;
    fog.startLifetime = 1.6f;
    fog.startSize = 1.1f;
    fog.startSpeed = 0.8f;
    fog.startColor = {0.72f, 0.66f, 0.56f, 0.3f};
}

}  // namespace content
