#pragma once
// Base of every game component. The engine calls the hooks; a component reaches
// the engine's facilities through the accessors below.
//
// Delayed calls: a component defines its operations by name in its constructor
// (defineOperation("prem", [this] { prem(); })), and callLater("prem", 2.0f) runs
// that operation two seconds of game time later. An unknown name is logged as a
// content error and nothing is scheduled.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/Ref.h"

namespace sr {

class SceneObject;
class Scene;
class Engine;
class Clock;
class Random;
class Application;
class PreferenceStore;
class Overlay;

class Component : public Lifetime {
public:
    Component() = default;
    ~Component() override = default;

    // Name used in log lines; components give their class name.
    virtual std::string_view componentName() const { return "Component"; }

    // Hooks. creation runs once, before the first frame tick, when the object is first shown.
    virtual void create() {}
    virtual void frameTick() {}
    virtual void physicsStep() {}
    // The collider of this object entered a trigger volume (or a trigger of this
    // object was entered); `other` is the other collider's object.
    virtual void triggerEnter(SceneObject& other) {}
    virtual void overlay(Overlay& overlay) {}

    SceneObject& object() const { return *owner_; }
    bool created() const { return created_; }
    // Whether the component gets ticks: its object and all parents are shown.
    bool live() const;

    // Schedules a registered operation of this component after `seconds` of game time.
    void callLater(std::string_view operation, float seconds);
    // Runs a registered operation now; false (and a logged content error) when unknown.
    bool invoke(std::string_view operation);
    bool hasOperation(std::string_view operation) const;

    Scene& scene() const;
    Engine& engine() const;
    const Clock& clock() const;
    Random& random() const;
    Application& app() const;
    PreferenceStore& prefs() const;

protected:
    void defineOperation(std::string name, std::function<void()> fn);

private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* owner_ = nullptr;
    bool created_ = false;
    std::map<std::string, std::function<void()>, std::less<>> operations_;
};

}  // namespace sr
