#pragma once
// A node of the scene: a name, a tag, shown or hidden, a placement, a parent and
// children, and the components that live on it. Objects are made and destroyed
// only through the Scene.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Placement.h"
#include "platform/Ref.h"

namespace sr {

class Component;
class Scene;

class SceneObject : public Lifetime {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }

    // Shown (active) state: an object is live only if it and every parent are shown.
    bool shownSelf() const { return shown_; }
    bool shown() const;
    void setShown(bool on);
    void show() { setShown(true); }
    void hide() { setShown(false); }

    Placement& placement() { return placement_; }
    const Placement& placement() const { return placement_; }

    SceneObject* parent() const { return parent_; }
    // Live children in order (destroyed ones leave the list at once).
    std::vector<SceneObject*> children() const;
    SceneObject* firstChild() const;
    bool destroyed() const { return destroyed_; }
    // Descendant by a path of names below this object: "wheels/FL".
    SceneObject* child(std::string_view path) const;
    // The full path from the root: "player/wheels/FL".
    std::string path() const;

    // Re-parents the object. keepWorldPose = true leaves it where it is in the
    // world; false keeps its local values (it moves with the new parent).
    void attachTo(SceneObject* newParent, bool keepWorldPose = true);
    void detach(bool keepWorldPose = true) { attachTo(nullptr, keepWorldPose); }

    template <class T, class... Args>
    T& add(Args&&... args);
    // The first component of type T on this object, or nullptr.
    template <class T>
    T* get() const;
    // The first component of type T on this object or below it, shown or not.
    template <class T>
    T* getInChildren() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Runs `operation` on the first live component of this object named `component`
    // that defines it; false when there is none (nothing runs).
    bool invokeOn(std::string_view component, std::string_view operation) const;

    Scene& scene() const { return scene_; }

private:
    friend class Scene;
    void attachComponent(std::unique_ptr<Component> c);

    Scene& scene_;
    std::string name_;
    std::string tag_;
    bool shown_ = true;
    bool destroyed_ = false;
    Placement placement_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace sr

#include "platform/Component.h"

namespace sr {

template <class T, class... Args>
T& SceneObject::add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attachComponent(std::move(c));
    return ref;
}

template <class T>
T* SceneObject::get() const {
    for (auto& c : components_)
        if (!c->isGone())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* SceneObject::getInChildren() const {
    if (auto* t = get<T>()) return t;
    for (auto* ch : children_)
        if (!ch->isGone())
            if (auto* t = ch->getInChildren<T>()) return t;
    return nullptr;
}

}  // namespace sr
