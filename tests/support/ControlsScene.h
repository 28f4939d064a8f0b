#pragma once
// The driver's part of the game scene, built by the game's own builders: the
// canvas with its sound source, "ScriptObject" with ButtonManager and its brake
// sound, "Main Camera" with CamMove, the view drag area and the race controls,
// driven through a real UiSystem at the reference screen (canvas units = pixels).
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "camera/CamMove.h"
#include "content/CameraRig.h"
#include "content/ui/DriverControlsUi.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Ui.h"
#include "state/SharedState.h"
#include "vehicle/ButtonManager.h"
#include "support/LogCapture.h"

namespace controlstest {

inline constexpr float kFrame = 1.0f / 60.0f;

inline sr::ClipRef clip(std::string name) {
    auto c = std::make_shared<sr::AudioClip>();
    c->name = std::move(name);
    c->samples.assign(441, 0.0f);
    return c;
}

using Log = testsupport::LogCapture;

struct ControlsScene {
    Log log;  // first: sees the creation lines too
    sr::Engine engine;
    sr::UiSystem ui{engine};
    sr::Scene& scene = engine.scene();
    sr::SceneObject& canvas = scene.create("Canvas");
    sr::SceneObject& script = scene.create("ScriptObject");
    sr::SceneObject& brakeNoise = scene.create("BrakeSound", &script);
    ButtonManager* buttons = nullptr;
    CamMove* rig = nullptr;
    content::DriverControls groups{};

    ControlsScene() {
        resetSharedState();
        engine.addSystem(&ui);
        canvas.add<sr::UiCanvas>();
        canvas.add<sr::AudioSource>();
        rig = &content::buildCameraRig(scene, script);
        content::buildViewDragArea(canvas, *rig);
        buttons = &script.add<ButtonManager>();
        buttons->clickOn = clip("click");
        brakeNoise.add<sr::AudioSource>().loop = true;
        buttons->tormAudio = &brakeNoise;
        buttons->tormClip = clip("brake");
        groups = content::buildDriverControls(canvas, *buttons, *rig);
        // Built hidden; shown here as a run shows them.
        for (sr::SceneObject* g : {groups.speedPanel, groups.steering, groups.pedals, groups.cameraButton}) g->show();
    }
    ~ControlsScene() {
        engine.removeSystem(&ui);
        resetSharedState();
    }

    void frame() { engine.frame(kFrame); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void seconds(float s) { engine.runFor(s, kFrame); }

    sr::SceneObject& named(std::string_view name) {
        sr::SceneObject* o = scene.find(name);
        if (!o) throw std::runtime_error("no object " + std::string(name));
        return *o;
    }
    template <class T>
    T& widget(std::string_view name) {
        T* w = named(name).get<T>();
        if (!w) throw std::runtime_error("no widget on " + std::string(name));
        return *w;
    }
    // Screen centre of a named control, pixels.
    sr::Vec2 centre(std::string_view name) { return widget<sr::UiRect>(name).screenRect().center(); }
    // The screen point where a slider takes `value`, along its unrotated axis.
    sr::Vec2 sliderPoint(std::string_view name, float value) {
        auto& s = widget<sr::UiSlider>(name);
        sr::Rect r = widget<sr::UiRect>(name).screenRect();
        float t = (value - s.minValue) / (s.maxValue - s.minValue);
        return {r.x + r.width * t, r.y + r.height * 0.5f};
    }

    // Fingers: queued now, delivered in the next frame's input phase.
    void press(int finger, std::string_view control) { ui.pointerDown(finger, centre(control)); }
    void lift(int finger, std::string_view control) { ui.pointerUp(finger, centre(control)); }
    void tap(std::string_view control) {
        press(99, control);
        lift(99, control);
        frame();
    }

    sr::AudioSource& brakeSource() { return *brakeNoise.get<sr::AudioSource>(); }
    float barHeight() { return widget<sr::UiRect>("ThrottleBar").sizeDelta.y; }
};

}  // namespace controlstest
