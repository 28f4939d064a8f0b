/*
 * Works out touch points from the control's UiRect as it stands at the call, so a point goes stale
 * once the control moves; a slider without a rect gives the origin.
 */
#include "app/ControlPoints.h"

#include <algorithm>
#include <cmath>

#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace app {

sr::Vec2 centreOf(const sr::UiControl& c) {
    if (auto* r = c.object().get<sr::UiRect>()) return r->screenRect().center();
    return {};
}

sr::Vec2 sliderPoint(const sr::UiSlider& s, float value) {
    auto* r = s.object().get<sr::UiRect>();
    if (!r) return {};
    sr::Rect rc = r->screenRect();
    float span = s.maxValue - s.minValue;
    // Values beyond the range land on the nearer end, and a zero span takes the middle instead of
    // dividing by zero. With limits -1 and 1, 0.5 gives 1.5 / 2 = 0.75.
    float n = span != 0.0f ? std::clamp((value - s.minValue) / span, 0.0f, 1.0f) : 0.5f;
    sr::Vec2 p = rc.center();
    switch (s.direction) {
        case sr::UiSlider::Direction::LeftToRight: p.x = rc.x + n * rc.width; break;
        case sr::UiSlider::Direction::RightToLeft: p.x = rc.x + (1 - n) * rc.width; break;
        case sr::UiSlider::Direction::BottomToTop: p.y = rc.y + n * rc.height; break;
        case sr::UiSlider::Direction::TopToBottom: p.y = rc.y + (1 - n) * rc.height; break;
    }
    if (r->rotation != 0.0f) {
        // The pivot is a fraction of the rect's size, hence the scaling. At 90 degrees an offset
        // of (10, 0) from it becomes (0, 10).
        sr::Vec2 pivot{rc.x + r->pivot.x * rc.width, rc.y + r->pivot.y * rc.height};
        float a = r->rotation * sr::kDeg2Rad, c = std::cos(a), sn = std::sin(a);
        sr::Vec2 d = p - pivot;
        p = {pivot.x + d.x * c - d.y * sn, pivot.y + d.x * sn + d.y * c};
    }
    return p;
}

}  // namespace app
