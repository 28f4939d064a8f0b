#pragma once
// The tuning component with the game's own tuning controls, built by
// content::buildTuningControls into an area of the size they ask for on a
// 1280x720 screen (canvas units are pixels), the car description text of the
// info panel, the engine's real (in-memory SQLite) store, and a UI system that
// delivers presses. A car, when a test wants one, is a copy of a shipped car
// template named "player", resting on level ground as the garage drops it.
#include <stdexcept>
#include <string>
#include <string_view>

#include "support/RaceScene.h"
#include "content/cars/CarTemplate.h"
#include "content/ui/TuningUi.h"
#include "content/ui/UiBuild.h"
#include "garage/Garage.h"
#include "garage/Tunning.h"
#include "platform/Physics.h"
#include "platform/PreferenceStore.h"
#include "platform/Ui.h"
#include "platform/WheelCollider.h"

namespace tuningtest {

inline constexpr float kFrame = 1.0f / 60.0f;

struct TuningScene : racetest::RaceScene {
    racetest::LogCapture log;
    sr::UiSystem ui{engine};
    sr::UiCanvas& uiCanvas = canvas.add<sr::UiCanvas>();
    Tunning& tuning = script.add<Tunning>();
    sr::SceneObject& area = content::ui::rect(canvas, "TuningArea", content::ui::kCenter, content::kTuningAreaMinSize);
    sr::UiText& description =
        content::ui::text(canvas, "CarDescription", content::ui::kTopLeft, {400, 200}, {10, -10}, "");
    sr::SceneObject* car = nullptr;

    TuningScene() {
        sr::setLogToStderr(false);
        engine.addSystem(&ui);
        tuning.allScript = &script;
        tuning.opisanie = &description.object();
        content::buildTuningControls(area, script);
        Garage::numCarGame = 1;
    }
    ~TuningScene() {
        engine.removeSystem(&ui);
        sr::setLogToStderr(true);
    }

    sr::PreferenceStore& store() { return engine.prefs(); }
    void frame() { engine.frame(kFrame); }
    void seconds(float s) { engine.runFor(s, kFrame); }

    // Car n on level ground at the origin, named "player", as the garage drops it.
    sr::SceneObject& dropCar(int n) {
        if (!scene.find("ground")) {
            sr::SceneObject& g = scene.create("ground");
            auto& box = g.add<sr::BoxCollider>();
            box.center = {0.0f, -0.5f, 0.0f};
            box.size = {200.0f, 1.0f, 200.0f};
        }
        Garage::numCarGame = n;
        car = scene.instantiate(content::carTemplate(n), {0.0f, content::carRestHeight(n), 0.0f}, sr::Quat{});
        car->setName("player");
        return *car;
    }
    sr::WheelCollider& wheel(std::string_view axleSide) {  // "FL", "FR", "BL", "BR"
        sr::SceneObject* o = scene.find("player/wheels/" + std::string(axleSide));
        sr::WheelCollider* w = o ? o->get<sr::WheelCollider>() : nullptr;
        if (!w) throw std::runtime_error("no wheel " + std::string(axleSide));
        return *w;
    }

    template <class T>
    T& widget(std::string_view name) {
        sr::SceneObject* o = scene.find(name);
        T* w = o ? o->get<T>() : nullptr;
        if (!w) throw std::runtime_error("no widget on " + std::string(name));
        return *w;
    }
    const std::string& textOf(std::string_view name) { return widget<sr::UiText>(name).text; }
    sr::Vec2 centre(std::string_view name) { return widget<sr::UiRect>(name).screenRect().center(); }

    // A finger on a named control: down, then up on the same spot, then a frame.
    void tap(std::string_view name) {
        ui.pointerDown(7, centre(name));
        ui.pointerUp(7, centre(name));
        frame();
    }
    // A finger down on a slider, along to where it takes `value`, held there, and
    // optionally lifted (the commit).
    void slide(std::string_view name, float value, bool lift = true) {
        auto& s = widget<sr::UiSlider>(name);
        const sr::Rect r = widget<sr::UiRect>(name).screenRect();
        const sr::Vec2 at{r.x + r.width * (value - s.minValue) / (s.maxValue - s.minValue), r.y + r.height * 0.5f};
        ui.pointerDown(8, centre(name));
        ui.pointerMove(8, at);
        frame();
        if (lift) {
            ui.pointerUp(8, at);
            frame();
        }
    }
    // The axle selector opened and an entry picked, as a finger does it.
    void pickAxle(int index) {
        tap("AxleDropdown");
        auto& d = widget<sr::UiDropdown>("AxleDropdown");
        const sr::Vec2 p = d.optionScreenRect(index).center();
        ui.pointerDown(7, p);
        ui.pointerUp(7, p);
        frame();
    }
};

}  // namespace tuningtest
