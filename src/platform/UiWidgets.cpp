// Widget behaviour: what a press, a move and a release do to each control.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace sr {

// --- button ---

void UiButton::tap() {
    // A tap goes straight to the handlers without a pointer capture, so pressed() does not turn
    // true during it. A disabled button ignores the whole tap, release included.
    if (!interactable) return;
    onPress();
    onRelease();
    onClick();
}

void UiButton::pointerDown(const PointerEvent&) {
    if (interactable) onPress();
}

// The release always follows a press the system delivered (it captures only
// interactable controls), even if the button was disabled meanwhile: a pedal
// must never stay held. The click needs the button still usable.
void UiButton::pointerUp(const PointerEvent&, bool overControl) {
    onRelease();
    if (overControl && interactable) onClick();
}

// --- slider ---

float UiSlider::clampValue(float v) const {
    // The limits may be given in either order: minValue 10 with maxValue 0 still clamps to 0..10.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = clampf(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void UiSlider::setValue(float v) {
    // NaN compares unequal to everything, so it would pass the equality test below and be stored.
    // Infinity is refused too, not clamped to an end.
    if (!std::isfinite(v)) {
        contentError(componentName(), object().name(), "value is not a number; kept " + std::to_string(value_));
        return;
    }
    const float next = clampValue(v);
    // The comparison uses the clamped value, so dragging on past an end fires nothing more. The
    // new value is stored before the event, so handlers that read value() see it.
    if (next == value_) return;
    value_ = next;
    onValueChanged(value_);
}

void UiSlider::setValueWithoutNotify(float v) {
    if (!std::isfinite(v)) {
        contentError(componentName(), object().name(), "value is not a number; kept " + std::to_string(value_));
        return;
    }
    value_ = clampValue(v);
}

float UiSlider::normalizedValue() const {
    // The span keeps its sign, so reversed limits work: from 10 to 0, a value of 7.5 gives -2.5 /
    // -10 = 0.25.
    const float span = maxValue - minValue;
    return span == 0.0f ? 0.0f : clampf((value_ - minValue) / span, 0.0f, 1.0f);
}

float UiSlider::valueAt(Vec2 screenPoint) const {
    const UiRect* r = object().get<UiRect>();
    if (!r) return value_;
    const Rect s = r->screenRect();
    const Vec2 p = r->unrotatedScreenPoint(screenPoint);
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const float extent = horizontal ? s.width : s.height;
    if (extent <= 0.0f) return value_;
    float t = horizontal ? (p.x - s.x) / extent : (p.y - s.y) / extent;
    t = clampf(t, 0.0f, 1.0f);
    // With x 100 and width 200, a pointer at 150 gives t = 0.25, which RightToLeft turns into
    // 0.75. On a 0..10 range that is 7.5, or 8 with wholeNumbers.
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1.0f - t;
    return clampValue(minValue + (maxValue - minValue) * t);
}

void UiSlider::pointerDown(const PointerEvent& e) {
    if (interactable) setValue(valueAt(e.position));
}

// The capture keeps moves coming when the pointer leaves the slider; valueAt then holds the value
// at the nearer end.
void UiSlider::pointerMove(const PointerEvent& e) {
    if (interactable) setValue(valueAt(e.position));
}

// Fires even if the slider was disabled during the drag, so a listener waiting for the end still
// gets it.
void UiSlider::pointerUp(const PointerEvent&, bool) { onRelease(); }

// --- dropdown ---

static int clampIndex(const UiDropdown& d, int index) {
    const int last = static_cast<int>(d.options.size()) - 1;
    // An empty list gives index 0 with no log line.
    if (last < 0) return 0;
    if (index < 0 || index > last)
        contentError(d.componentName(), d.object().name(),
                     "no option " + std::to_string(index) + " of " + std::to_string(last + 1) + "; clamped");
    return std::clamp(index, 0, last);
}

void UiDropdown::setValue(int index) {
    const int next = clampIndex(*this, index);
    if (next == value_) return;
    value_ = next;
    onValueChanged(value_);
}

void UiDropdown::setValueWithoutNotify(int index) { value_ = clampIndex(*this, index); }

Rect UiDropdown::optionScreenRect(int index) const {
    const UiRect* r = object().get<UiRect>();
    if (!r) return {};
    const Rect s = r->screenRect();
    const float n = static_cast<float>(options.size());
    const float screenH = static_cast<float>(engine().display().height);
    float top = s.y;  // the list hangs below the dropdown, option 0 first
    // The list flips up only if it does not fit below and does fit above. With y 100, height 40,
    // four options and a 720 pixel screen, below would reach -60, so top becomes 300: option 0
    // starts at 260 and option 3 at 140, right on the dropdown's upper edge.
    if (s.y - n * s.height < 0.0f && s.y + s.height + n * s.height <= screenH) top = s.y + s.height + n * s.height;
    return {s.x, top - (index + 1) * s.height, s.width, s.height};
}

int UiDropdown::optionAt(Vec2 screenPoint) const {
    // Does not look at expanded_; callers ask only while the list is open. Neighbouring options
    // share an edge, and a point on it goes to the lower index.
    for (int i = 0; i < static_cast<int>(options.size()); ++i)
        if (optionScreenRect(i).contains(screenPoint)) return i;
    return -1;
}

// A press on the open list picks the option under it; any press closes the list.
void UiDropdown::pointerDown(const PointerEvent& e) {
    if (expanded_) {
        const int picked = optionAt(e.position);
        // Closed before setValue, so an onValueChanged handler sees the list shut and may open it
        // again.
        expanded_ = false;
        if (picked >= 0 && interactable) setValue(picked);
        return;
    }
    if (interactable) expanded_ = true;
}

// --- drag area ---

void UiDragArea::pointerDown(const PointerEvent& e) {
    if (!interactable) return;
    pointerCancel(e.pointerId);  // a pointer that never went up starts afresh
    tracks_.push_back({e.pointerId, e.position, false});
    onPointerDown(e);
}

void UiDragArea::pointerMove(const PointerEvent& e) {
    auto it = std::find_if(tracks_.begin(), tracks_.end(), [&](const Track& t) { return t.id == e.pointerId; });
    if (it == tracks_.end()) return;
    if (!it->dragging) {
        const Vec2 d = e.position - it->start;
        // Compares squared lengths: with a threshold of 5, an offset of (3, 4) gives 25 and starts
        // the drag. Movement before that is not in the first onDrag's delta, which covers only the
        // latest move.
        if (d.x * d.x + d.y * d.y < dragThreshold * dragThreshold) return;
        // Set before the handler runs, and the iterator is not used after it, since a handler may
        // change tracks_.
        it->dragging = true;
        onBeginDrag(e);
    }
    onDrag(e);
}

void UiDragArea::pointerUp(const PointerEvent& e, bool) {
    auto it = std::find_if(tracks_.begin(), tracks_.end(), [&](const Track& t) { return t.id == e.pointerId; });
    if (it == tracks_.end()) return;
    const bool wasDragging = it->dragging;
    tracks_.erase(it);  // before the handlers, which may start new presses
    if (wasDragging) onEndDrag(e);
    onPointerUp(e);
}

// Forgets the pointer without firing onEndDrag or onPointerUp.
void UiDragArea::pointerCancel(int pointerId) {
    std::erase_if(tracks_, [&](const Track& t) { return t.id == pointerId; });
}

bool UiDragArea::dragging(int pointerId) const {
    return std::any_of(tracks_.begin(), tracks_.end(), [&](const Track& t) { return t.id == pointerId && t.dragging; });
}

}  // namespace sr
