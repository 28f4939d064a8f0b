/*
 * Owns the scene's objects and takes their components from registration through creation to
 * release. Destruction has two stages: marking ends the life of an object, its components and its
 * children, so Refs read as gone and the listings pass over them, while the memory stays until
 * releaseDestroyed. Delayed calls and delayed destructions wait in queues stamped with the engine
 * clock and are taken out once due.
 */
#include "platform/Scene.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace sr {

Scene::Scene(Engine& engine) : engine_(engine) {}

Scene::~Scene() {
    // Children before parents is not needed: objects hold no owning pointers to each other.
    for (auto& o : objects_) o->endLife();
    for (Component* c : components_) c->endLife();
}

SceneObject& Scene::create(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects_.back();
    if (parent) o.attachTo(parent, false);
    return o;
}

// An empty rest means the head itself is the match; otherwise the whole rest goes to child() in
// one piece.
static bool matchesPath(const SceneObject* o, std::string_view rest, SceneObject** out) {
    if (rest.empty()) { *out = const_cast<SceneObject*>(o); return true; }
    SceneObject* c = o->child(rest);
    if (c) { *out = c; return true; }
    return false;
}

// "Car/Wheel" splits at the first slash into head "Car" and rest "Wheel". A "Car" without such a
// child does not end the search: later objects of the same name are tried too, in creation order.
SceneObject* Scene::find(std::string_view nameOrPath) const {
    std::string_view head = nameOrPath, rest;
    if (size_t slash = nameOrPath.find('/'); slash != std::string_view::npos) {
        head = nameOrPath.substr(0, slash);
        rest = nameOrPath.substr(slash + 1);
    }
    for (auto& o : objects_) {
        if (o->destroyed_ || o->name_ != head) continue;
        SceneObject* hit = nullptr;
        if (matchesPath(o.get(), rest, &hit)) return hit;
    }
    return nullptr;
}

SceneObject* Scene::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->destroyed_ && o->tag_ == tag) out.push_back(o.get());
    return out;
}

// The pose is relative to the parent when there is one, and in world space otherwise. Returns
// nullptr for a template without a recipe.
SceneObject* Scene::instantiate(const Template& t, Vec3 position, Quat rotation, SceneObject* parent) {
    if (!t) {
        contentError("Scene", t.name.empty() ? "?" : t.name, "template has no recipe");
        return nullptr;
    }
    SceneObject& root = t.build(*this);
    root.setName(t.name + " (copy)");
    if (parent) {
        root.attachTo(parent, false);
        root.placement().setLocalPosition(position);
        root.placement().setLocalRotation(rotation);
    } else {
        root.placement().setPosition(position);
        root.placement().setRotation(rotation);
    }
    return &root;
}

void Scene::destroy(SceneObject* obj, float delaySeconds) {
    if (!obj || obj->destroyed_) return;
    if (delaySeconds > 0.0f) {
        // The queue holds a Ref, so an object destroyed before its time is simply skipped when the
        // entry falls due.
        destroys_.push_back({engine_.clock().preciseNow() + delaySeconds, Ref<SceneObject>(obj)});
        return;
    }
    markDestroyed(obj);
}

// Frees nothing, so code still running on the object or walking objects_ keeps its memory. The
// flag is what releaseDestroyed later goes by.
void Scene::markDestroyed(SceneObject* obj) {
    if (obj->destroyed_) return;
    obj->destroyed_ = true;
    anyDestroyed_ = true;
    for (auto& c : obj->components_) c->endLife();
    for (auto* ch : obj->children_) markDestroyed(ch);
    obj->endLife();
}

std::vector<SceneObject*> Scene::objects() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->destroyed_) out.push_back(o.get());
    return out;
}

std::vector<Component*> Scene::components() const {
    std::vector<Component*> out;
    for (Component* c : components_)
        if (!c->isGone()) out.push_back(c);
    return out;
}

void Scene::registerComponent(Component* c) {
    components_.push_back(c);
    pendingCreation_.push_back(c);
}

void Scene::runCreations() {
    // A creation may add objects and components; those are picked up by the next pass.
    for (int pass = 0; pass < 8 && !pendingCreation_.empty(); ++pass) {
        std::vector<Component*> batch;
        // Swapped out first because create() may register components, which would otherwise grow
        // the vector being looped over.
        batch.swap(pendingCreation_);
        std::vector<Component*> waiting;
        for (Component* c : batch) {
            if (c->isGone()) continue;
            if (!c->object().shown()) { waiting.push_back(c); continue; }
            c->created_ = true;
            engine_.guarded(*c, "creation", [c] { c->create(); });
        }
        // Hidden components go back in front of those registered during this pass, which keeps
        // registration order. They wait here until their object is shown.
        pendingCreation_.insert(pendingCreation_.begin(), waiting.begin(), waiting.end());
        // If 3 of 5 were hidden, another pass follows, since a creation may have shown them; if 3
        // of 3 were, nothing changed and the loop ends. Whatever is left after eight passes stays
        // pending for the next call.
        if (batch.size() == waiting.size()) break;  // only hidden ones left
    }
}

// A negative delay counts as zero. The sequence number keeps calls due at the same instant in the
// order they were scheduled.
void Scene::scheduleCall(Component& c, std::string op, float seconds) {
    calls_.push_back({engine_.clock().preciseNow() + std::max(0.0f, seconds), nextSeq_++, Ref<Component>(&c), std::move(op)});
}

void Scene::runDueCalls() {
    double now = engine_.clock().preciseNow();
    std::vector<DelayedCall> due;
    auto it = std::stable_partition(calls_.begin(), calls_.end(), [now](const DelayedCall& d) { return d.due > now; });
    // Due calls leave calls_ before any of them runs, since an invoked operation may schedule
    // more. Even a call scheduled with zero delay therefore waits for the next runDueCalls.
    due.assign(std::make_move_iterator(it), std::make_move_iterator(calls_.end()));
    calls_.erase(it, calls_.end());
    std::sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (auto& d : due) {
        Component* c = d.target.get();
        if (!c) continue;  // its object was destroyed
        engine_.guarded(*c, d.op, [c, &d] { c->invoke(d.op); });
    }
}

void Scene::runDueDestructions() {
    double now = engine_.clock().preciseNow();
    auto it = std::stable_partition(destroys_.begin(), destroys_.end(), [now](const DelayedDestroy& d) { return d.due > now; });
    for (auto i = it; i != destroys_.end(); ++i)
        if (SceneObject* o = i->target.get()) markDestroyed(o);
    destroys_.erase(it, destroys_.end());
}

void Scene::releaseDestroyed() {
    if (!anyDestroyed_) return;
    anyDestroyed_ = false;
    // Pointers are dropped before the objects are freed: these filters read isGone() and
    // destroyed_ through them, so erasing from objects_ must stay last.
    components_.erase(std::remove_if(components_.begin(), components_.end(), [](Component* c) { return c->isGone(); }),
                      components_.end());
    pendingCreation_.erase(std::remove_if(pendingCreation_.begin(), pendingCreation_.end(),
                                          [](Component* c) { return c->isGone(); }),
                           pendingCreation_.end());
    for (auto& o : objects_) {
        if (o->destroyed_) continue;
        auto& ch = o->children_;
        ch.erase(std::remove_if(ch.begin(), ch.end(), [](SceneObject* c) { return c->destroyed_; }), ch.end());
    }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const std::unique_ptr<SceneObject>& o) {
                       return o->destroyed_;
                   }),
                   objects_.end());
}

}  // namespace sr
