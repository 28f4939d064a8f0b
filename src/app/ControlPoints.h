#pragma once
// Where a finger goes to work a named control, in screen pixels: the middle of a
// button, or the point of a slider that gives a value. Shared by everything that
// plays the game through its controls (script runner, autopilot, keyboard and pad).
#include "platform/Math.h"

namespace sr {
class UiControl;
class UiSlider;
}  // namespace sr

namespace app {

// The centre of the control's rect; the origin when it has none.
sr::Vec2 centreOf(const sr::UiControl& c);
// The screen point at which a finger sets `value` on the slider: along its
// direction in its own rect, then turned with the rect about its pivot.
sr::Vec2 sliderPoint(const sr::UiSlider& s, float value);

}  // namespace app
