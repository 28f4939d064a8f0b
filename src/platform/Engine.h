#pragma once
// The engine: owns the scene and the facilities, and runs one frame at a time.
//
// One frame, in this order:
//   - Physics steps due by the accumulated game time (fixed length, 0.02 s by
//     default). For each: every live component's physics step, then each
//     system's world step (the physics world steps and delivers its trigger
//     entries after the step).
//   - Input events and UI dispatch (the operations bound to controls run here).
//   - Frame ticks of live components, then the delayed calls that are due.
//   - Overlay pass, render, sound update, then deferred destruction.
// Creations of newly added (or newly shown) components run at the start of the
// frame and again before the frame ticks. "Live" = created and shown in hierarchy;
// hidden objects get no ticks and no physics steps, but their delayed calls run.
// Nothing thrown by a component crosses the loop: it is logged with its origin.
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Effects.h"
#include "platform/Overlay.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/Scene.h"

namespace sr {

class AdSdk;
class PhysicsWorld;

// A backend or facility that takes part in the frame (physics world, UI input,
// renderer, audio mixer). Each hook is optional.
class System {
public:
    virtual ~System() = default;
    virtual void worldStep(float dt) {}
    virtual void dispatchInput() {}
    virtual void render() {}
    virtual void soundUpdate() {}
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Scene& scene() { return *scene_; }
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Random& random() { return random_; }
    Application& app() { return app_; }
    Display& display() { return display_; }
    Input& input() { return input_; }
    Overlay& overlay() { return overlay_; }
    int qualityLevel() const { return quality_; }
    void setQualityLevel(int q) { quality_ = q; }

    // Shadows the graphics quality choice gives directional lights. Once set,
    // every directional Light takes it at its creation (a track's sun built after
    // the choice casts the chosen shadows); until then each keeps what its scene set.
    struct SunShadows {
        LightShadows shadows = LightShadows::Hard;
        ShadowResolution resolution = ShadowResolution::Medium;
    };
    const std::optional<SunShadows>& sunShadows() const { return sunShadows_; }
    void setSunShadows(std::optional<SunShadows> s) { sunShadows_ = s; }

    // The preference store; an in-memory one until a host sets the real one.
    PreferenceStore& prefs() { return *prefs_; }
    void setPreferences(std::unique_ptr<PreferenceStore> p);

    // The interstitial-advert SDK; the local one until a host sets another.
    AdSdk& ads() { return *ads_; }
    void setAds(std::unique_ptr<AdSdk> a);

    // The physics world (platform/Physics.h); the first system of every frame.
    PhysicsWorld& physics() { return *physics_; }

    // Systems take part in every frame in the order they were added. Not owned.
    void addSystem(System* s) { systems_.push_back(s); }
    void removeSystem(System* s);

    // Runs one frame of `dt` seconds of game time (`realDt` of wall time).
    void frame(float dt, float realDt);
    void frame(float dt) { frame(dt, dt); }
    // Runs whole frames of `dt` until `seconds` of game time have passed.
    void runFor(float seconds, float dt = 1.0f / 60.0f);

    // Wall time of the last frame's stages, ms: what a frame log shows of a slow frame.
    struct FrameSplit {
        // ticks: creations, frame ticks and delayed calls; render: the overlay pass
        // and the draw; sound: the sound update and the destructions.
        double physics = 0, input = 0, ticks = 0, render = 0, sound = 0;
    };
    const FrameSplit& lastFrameSplit() const { return split_; }

    // Runs f, logging (not propagating) anything it throws.
    void guarded(Component& c, std::string_view what, const std::function<void()>& f);
    int faultCount() const { return faults_; }

private:
    Clock clock_;
    Random random_;
    Application app_;
    Display display_;
    Input input_;
    Overlay overlay_;
    int quality_ = 2;
    std::optional<SunShadows> sunShadows_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<AdSdk> ads_;
    std::vector<System*> systems_;
    std::unique_ptr<PhysicsWorld> physics_;  // outlives the scene: bodies leave it as they go
    std::unique_ptr<Scene> scene_;  // last member: destroyed first, while facilities exist
    long physicsSteps_ = 0;
    int faults_ = 0;
    FrameSplit split_;
};

}  // namespace sr
