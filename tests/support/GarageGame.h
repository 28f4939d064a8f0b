#pragma once
// The whole game scene, headless, as the game assembles it, driven through a real
// UiSystem: 1 s after the start the camera asks the garage for a car and the
// garage is built around car 1. Fingers press named controls at their centres.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "content/GameScene.h"
#include "garage/Garage.h"
#include "menu/MenuScript.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Ui.h"
#include "state/SharedState.h"
#include "support/LogCapture.h"

namespace garagetest {

inline constexpr float kFrame = 1.0f / 60.0f;

struct GarageGame {
    testsupport::LogCapture log;  // first: sees the creation lines too
    sr::Engine engine;
    sr::UiSystem ui{engine};
    sr::Scene& scene = engine.scene();
    Garage* garage = nullptr;

    // `lng`: the language the screen is built in (the menu's choice, before it exists).
    // `inMenu`: the game opens on its main menu, over the garage; otherwise the
    // menu's screen is put away at once, as after "Game", and the garage answers.
    explicit GarageGame(int width = 1280, int height = 720, int lng = 0, bool inMenu = false) {
        resetSharedState();
        MenuScript::lng = lng;
        engine.display().width = width;
        engine.display().height = height;
        engine.addSystem(&ui);
        content::assembleGame(engine);
        garage = named("ScriptObject").get<Garage>();
        if (!garage) throw std::runtime_error("no Garage on ScriptObject");
        if (!inMenu) named("MenuScreen").hide();
    }
    ~GarageGame() {
        engine.removeSystem(&ui);
        resetSharedState();
    }

    void frame() { engine.frame(kFrame); }
    void seconds(float s) { engine.runFor(s, kFrame); }
    // Into the garage, and on until car 1 has applied its suspension (choices are live).
    void enterGarage() {
        seconds(1.2f);
        waitForCarSetUp();
    }
    void waitForCarSetUp() {
        for (int i = 0; i < 600 && !Garage::premCreate; ++i) frame();
    }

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
    sr::SceneObject* player() { return scene.find("player"); }
    sr::SceneObject* room() { return scene.find("Garage"); }

    sr::Vec2 centre(std::string_view name) { return widget<sr::UiRect>(name).screenRect().center(); }
    // A finger down and up on the control; delivered in the next frame.
    void tap(std::string_view control) { tapAt(centre(control)); }
    void tapAt(sr::Vec2 p) {
        ui.pointerDown(7, p);
        ui.pointerUp(7, p);
        frame();
    }
    // A finger pressed at `from` and moved by `step` `moves` times, one frame each, then lifted.
    void drag(sr::Vec2 from, sr::Vec2 step, int moves) {
        ui.pointerDown(8, from);
        frame();
        sr::Vec2 at = from;
        for (int i = 0; i < moves; ++i) {
            at = at + step;
            ui.pointerMove(8, at);
            frame();
        }
        ui.pointerUp(8, at);
        frame();
    }

    // Interface sounds (clicks) played so far.
    size_t clicks() { return widget<sr::AudioSource>("Canvas").oneShots().size(); }
};

}  // namespace garagetest
