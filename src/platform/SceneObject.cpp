/*
 * Implements the tree that scene objects form: visibility resolved through the ancestors, lookup
 * and paths by name, re-parenting, and handing components to the scene. Parent and child links are
 * plain pointers that attachTo changes on both sides together, while each object owns its
 * components. Lookups skip children flagged as destroyed.
 */
#include "platform/SceneObject.h"

#include <algorithm>

#include "platform/Scene.h"

namespace sr {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)), placement_(*this) {}

SceneObject::~SceneObject() = default;

bool SceneObject::shown() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->shown_ || o->destroyed_) return false;
    return true;
}

void SceneObject::setShown(bool on) {
    shown_ = on;
    // Components first shown now get their creation at the next opportunity of the loop.
}

std::vector<SceneObject*> SceneObject::children() const {
    std::vector<SceneObject*> out;
    for (auto* c : children_)
        if (!c->destroyed_) out.push_back(c);
    return out;
}

SceneObject* SceneObject::firstChild() const {
    for (auto* c : children_)
        if (!c->destroyed_) return c;
    return nullptr;
}

// Consumes the path one segment at a time and never backtracks: with two children named "wheels",
// only the first is searched, even if "FL" is under the second. Empty segments are skipped, so
// "wheels//FL" equals "wheels/FL", and an empty path returns this object.
SceneObject* SceneObject::child(std::string_view path) const {
    const SceneObject* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (seg.empty()) continue;
        const SceneObject* next = nullptr;
        for (auto* c : cur->children_)
            if (!c->destroyed_ && c->name_ == seg) { next = c; break; }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<SceneObject*>(cur);
}

std::string SceneObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

void SceneObject::attachTo(SceneObject* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    for (SceneObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Read before the links change, because this is the pose to restore under the new parent.
    Vec3 pos = placement_.position();
    Quat rot = placement_.rotation();
    Vec3 scale = placement_.lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldPose) {
        placement_.setPosition(pos);
        placement_.setRotation(rot);
        // Per axis, local scale is world scale over the parent's: 6 under a parent of 2 gives 3. A
        // zero parent axis keeps the undivided value.
        Vec3 ps = parent_ ? parent_->placement_.lossyScale() : Vec3{1, 1, 1};
        auto d = [](float a, float b) { return b != 0.0f ? a / b : a; };
        placement_.setLocalScale({d(scale.x, ps.x), d(scale.y, ps.y), d(scale.z, ps.z)});
    }
}

void SceneObject::attachComponent(std::unique_ptr<Component> c) {
    // The owner is set and the component stored before the scene learns of it.
    c->owner_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    scene_.registerComponent(raw);
}

// A component with the right name but without the operation doesn't end the search.
bool SceneObject::invokeOn(std::string_view component, std::string_view operation) const {
    for (const auto& c : components_)
        if (!c->isGone() && c->componentName() == component && c->hasOperation(operation)) return c->invoke(operation);
    return false;
}

}  // namespace sr
