// Pointer dispatch: hit testing in draw order, pointer capture, several pointers at once.
#include <algorithm>

#include "platform/Ads.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace sr {

namespace {

UiControl* liveControl(const SceneObject& o) {
    for (auto& c : o.components())
        if (auto* ctl = dynamic_cast<UiControl*>(c.get()); ctl && ctl->live()) return ctl;
    return nullptr;
}

bool blocksPointers(const SceneObject& o) {
    for (auto& c : o.components())
        if (auto* img = dynamic_cast<UiImage*>(c.get()); img && img->live() && img->raycastTarget) return true;
    return false;
}

bool covers(const SceneObject& o, Vec2 p) {
    if (auto* r = o.get<UiRect>()) return r->containsScreenPoint(p);
    return o.get<UiCanvas>() != nullptr;  // a canvas object spans the screen
}

void preorder(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (SceneObject* ch : o.children())
        if (ch->shownSelf() && !ch->get<UiCanvas>()) preorder(*ch, out);  // nested canvases sort on their own
}

// Shown UI objects, the one drawn last (on top) first: canvases by sort order
// (the later of equals on top), then each canvas's tree in reverse draw order.
std::vector<SceneObject*> topmostFirst(const Scene& scene) {
    std::vector<UiCanvas*> canvases;
    for (UiCanvas* c : scene.componentsOfType<UiCanvas>())
        if (c->live()) canvases.push_back(c);
    std::reverse(canvases.begin(), canvases.end());
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const UiCanvas* a, const UiCanvas* b) { return a->sortOrder > b->sortOrder; });
    std::vector<SceneObject*> out;
    for (UiCanvas* c : canvases) {
        const size_t from = out.size();
        preorder(c->object(), out);
        std::reverse(out.begin() + static_cast<std::ptrdiff_t>(from), out.end());
    }
    return out;
}

}  // namespace

void UiSystem::pointerDown(int id, Vec2 screenPos) { queue_.push_back({Kind::Down, id, screenPos}); }
void UiSystem::pointerMove(int id, Vec2 screenPos) { queue_.push_back({Kind::Move, id, screenPos}); }
void UiSystem::pointerUp(int id, Vec2 screenPos) { queue_.push_back({Kind::Up, id, screenPos}); }

Rect UiSystem::advertCloseRect(float screenWidth, float screenHeight) {
    const float side = std::max(48.0f, 0.1f * std::min(screenWidth, screenHeight));
    const float margin = side * 0.3f;
    return {screenWidth - margin - side, screenHeight - margin - side, side, side};
}

bool UiSystem::advertTakesDown(int id, Vec2 pos) {
    std::erase(advertPresses_, id);
    if (!engine_.ads().advertShowing()) return false;
    const Display& d = engine_.display();
    if (advertCloseRect(static_cast<float>(d.width), static_cast<float>(d.height)).contains(pos))
        advertPresses_.push_back(id);
    return true;
}

bool UiSystem::advertTakesUp(int id, Vec2 pos) {
    auto it = std::find(advertPresses_.begin(), advertPresses_.end(), id);
    if (it == advertPresses_.end()) return false;
    advertPresses_.erase(it);
    const Display& d = engine_.display();
    if (engine_.ads().advertShowing() &&
        advertCloseRect(static_cast<float>(d.width), static_cast<float>(d.height)).contains(pos)) {
        engine_.ads().closeAdvert();
        logLine("advert: closed by the player");
    }
    return true;
}

std::vector<UiDropdown*> UiSystem::openDropdowns() const {
    std::vector<UiDropdown*> out;
    for (SceneObject* o : topmostFirst(engine_.scene()))
        for (auto& c : o->components())
            if (auto* d = dynamic_cast<UiDropdown*>(c.get()); d && d->live() && d->expanded()) out.push_back(d);
    return out;
}

UiControl* UiSystem::hitTest(Vec2 p) const {
    // An open list lies above everything, as a phone's option list does.
    for (UiDropdown* d : openDropdowns())
        if (d->optionAt(p) >= 0) return d;
    for (SceneObject* o : topmostFirst(engine_.scene())) {
        if (!covers(*o, p)) continue;
        UiControl* own = liveControl(*o);
        if (own && own->interactable) return own;
        if (!blocksPointers(*o)) continue;
        if (own) return nullptr;  // a disabled control's picture swallows the press
        // A picture inside a control (a button's icon) presses that control.
        for (const SceneObject* a = o->parent(); a; a = a->parent())
            if (UiControl* c = liveControl(*a)) return c->interactable ? c : nullptr;
        return nullptr;
    }
    return nullptr;
}

void UiSystem::dispatchInput() {
    dropStaleCaptures();
    std::vector<Queued> events = std::move(queue_);
    queue_.clear();  // handlers may queue more; those wait for the next frame
    for (const Queued& q : events) {
        switch (q.kind) {
            case Kind::Down: deliverDown(q.id, q.pos); break;
            case Kind::Move: deliverMove(q.id, q.pos); break;
            case Kind::Up: deliverUp(q.id, q.pos); break;
        }
    }
    dropStaleCaptures();
}

void UiSystem::deliverDown(int id, Vec2 pos) {
    auto it = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.id == id; });
    if (it != held_.end()) {  // the host lost this pointer's up: end the old press first
        Held h = *it;
        held_.erase(it);
        release(h, pos, false);
    }
    if (advertTakesDown(id, pos)) return;
    UiControl* target = hitTest(pos);
    std::vector<UiDropdown*> open = openDropdowns();
    if (!open.empty()) {
        bool onOpen = false;
        for (UiDropdown* d : open) {
            if (static_cast<UiControl*>(d) == target) onOpen = true;
            else d->setExpanded(false);
        }
        if (!onOpen) return;  // a press beside an open list only closes it
    }
    if (!target) return;
    ++target->pressCount_;
    held_.push_back({id, Ref<UiControl>(target), pos});
    const PointerEvent e{id, pos, {}};
    engine_.guarded(*target, "pointer down", [&] { target->pointerDown(e); });
}

void UiSystem::deliverMove(int id, Vec2 pos) {
    auto it = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.id == id; });
    if (it == held_.end()) return;  // nobody holds this pointer: no hover events
    UiControl* c = it->control.get();
    if (!c || !c->live()) {
        dropStaleCaptures();
        return;
    }
    const PointerEvent e{id, pos, pos - it->last};
    it->last = pos;
    engine_.guarded(*c, "pointer move", [&] { c->pointerMove(e); });
}

void UiSystem::deliverUp(int id, Vec2 pos) {
    if (advertTakesUp(id, pos)) return;
    auto it = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.id == id; });
    if (it == held_.end()) return;
    UiControl* c = it->control.get();
    if (!c || !c->live()) {
        dropStaleCaptures();
        return;
    }
    Held h = *it;
    held_.erase(it);
    const UiRect* r = c->object().get<UiRect>();
    release(h, pos, r && r->containsScreenPoint(pos));
}

void UiSystem::release(Held h, Vec2 pos, bool overControl) {
    UiControl* c = h.control.get();
    if (!c) return;
    --c->pressCount_;
    const PointerEvent e{h.id, pos, pos - h.last};
    engine_.guarded(*c, "pointer up", [&] { c->pointerUp(e, overControl); });
}

// A capture ends quietly when its control is destroyed or hidden: hidden
// objects get no events, and the next press starts afresh.
void UiSystem::dropStaleCaptures() {
    std::vector<Held> stale;
    std::erase_if(held_, [&](const Held& h) {
        UiControl* c = h.control.get();
        if (c && c->live()) return false;
        stale.push_back(h);
        return true;
    });
    for (Held& h : stale)
        if (UiControl* c = h.control.get()) {
            --c->pressCount_;
            engine_.guarded(*c, "pointer cancel", [&] { c->pointerCancel(h.id); });
        }
    for (UiDropdown* d : engine_.scene().componentsOfType<UiDropdown>())
        if (d->expanded() && !d->live()) d->setExpanded(false);  // a closed panel takes its list with it
}

UiControl* UiSystem::control(std::string_view objectName) const {
    for (UiControl* c : engine_.scene().componentsOfType<UiControl>())
        if (c->live() && c->object().name() == objectName) return c;
    return nullptr;
}

std::vector<UiControl*> UiSystem::controls() const {
    std::vector<UiControl*> out;
    for (UiControl* c : engine_.scene().componentsOfType<UiControl>())
        if (c->live()) out.push_back(c);
    return out;
}

}  // namespace sr
