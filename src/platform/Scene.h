#pragma once
// The scene: every object of the game, the templates they are copied from, the
// delayed calls of their components, and deferred destruction.
//
// Destruction is marked at once (finds skip the object, Refs read as gone, it
// gets no more hooks) and the memory is released at the end of the frame, so
// nothing is freed while a loop walks the scene.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace sr {

class Engine;
class Scene;

// A recipe that builds a fresh object tree, with its components and their
// internal references wired. The root it returns is renamed "<name> (copy)".
struct Template {
    std::string name;
    std::function<SceneObject&(Scene&)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return engine_; }

    SceneObject& create(std::string name, SceneObject* parent = nullptr);

    // By name at any depth, or by path "player/wheels/FL" (first segment at any
    // depth, the rest below it). First match in creation order; destroyed
    // objects are never found; hidden ones are.
    SceneObject* find(std::string_view nameOrPath) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;

    // Runs the template's recipe and places the root (world pose, or local under `parent`).
    SceneObject* instantiate(const Template& t, Vec3 position, Quat rotation, SceneObject* parent = nullptr);

    // Destroys the object and everything below it: now (delay 0) or after a delay of game time.
    void destroy(SceneObject* obj, float delaySeconds = 0.0f);

    // Live objects in creation order.
    std::vector<SceneObject*> objects() const;
    template <class T>
    std::vector<T*> componentsOfType() const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (!c->isGone())
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
    // Live components in the order they were added.
    std::vector<Component*> components() const;

    // --- loop plumbing, driven by the Engine ---
    void runCreations();
    void scheduleCall(Component& c, std::string op, float seconds);
    void runDueCalls();
    void runDueDestructions();
    void releaseDestroyed();
    size_t pendingCalls() const { return calls_.size(); }

private:
    friend class SceneObject;
    void registerComponent(Component* c);
    void markDestroyed(SceneObject* obj);

    struct DelayedCall {
        double due;
        uint64_t seq;
        Ref<Component> target;
        std::string op;
    };
    struct DelayedDestroy {
        double due;
        Ref<SceneObject> target;
    };

    Engine& engine_;
    std::vector<std::unique_ptr<SceneObject>> objects_;  // creation order
    std::vector<Component*> components_;                 // add order
    std::vector<Component*> pendingCreation_;
    std::vector<DelayedCall> calls_;
    std::vector<DelayedDestroy> destroys_;
    uint64_t nextSeq_ = 0;
    bool anyDestroyed_ = false;
};

}  // namespace sr
