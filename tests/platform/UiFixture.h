#pragma once
// A real engine with a UI system and one canvas at the reference size
// (1280x720 pixels, so canvas units are pixels unless a test changes the screen).
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Ui.h"

struct UiScene {
    sr::Engine engine;
    sr::UiSystem ui{engine};
    sr::SceneObject& canvasObject;
    sr::UiCanvas& canvas;
    std::vector<std::string> logLines;
    int sink = 0;

    UiScene() : canvasObject(engine.scene().create("Canvas")), canvas(canvasObject.add<sr::UiCanvas>()) {
        engine.addSystem(&ui);
        sr::setLogToStderr(false);
        sink = sr::addLogSink([this](std::string_view l) { logLines.emplace_back(l); });
    }
    ~UiScene() {
        sr::removeLogSink(sink);
        sr::setLogToStderr(true);
        engine.removeSystem(&ui);
    }

    sr::SceneObject& object(std::string name, sr::SceneObject* parent = nullptr) {
        return engine.scene().create(std::move(name), parent ? parent : &canvasObject);
    }
    // A rect anchored at its parent's bottom-left corner with its centre `centre`
    // from there; under the canvas at the reference screen size, its screen rect
    // is centre +- size / 2.
    sr::SceneObject& placed(std::string name, sr::Vec2 centre, sr::Vec2 size, sr::SceneObject* parent = nullptr) {
        sr::SceneObject& o = object(std::move(name), parent);
        auto& r = o.add<sr::UiRect>();
        r.anchorMin = r.anchorMax = {0, 0};
        r.sizeDelta = size;
        r.anchoredPosition = centre;
        return o;
    }
    template <class T>
    T& widget(std::string name, sr::Vec2 centre, sr::Vec2 size, sr::SceneObject* parent = nullptr) {
        return placed(std::move(name), centre, size, parent).add<T>();
    }

    void frame() { engine.frame(1.0f / 60.0f); }
    void down(int id, sr::Vec2 p) { ui.pointerDown(id, p); frame(); }
    void move(int id, sr::Vec2 p) { ui.pointerMove(id, p); frame(); }
    void up(int id, sr::Vec2 p) { ui.pointerUp(id, p); frame(); }
    void tapAt(sr::Vec2 p) { ui.pointerDown(9, p); ui.pointerUp(9, p); frame(); }
};

// Counts of a button's three events.
struct ButtonEvents {
    int press = 0, release = 0, click = 0;
    explicit ButtonEvents(sr::UiButton& b) {
        b.onPress.add([this] { ++press; });
        b.onRelease.add([this] { ++release; });
        b.onClick.add([this] { ++click; });
    }
};
