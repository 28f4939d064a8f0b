#pragma once
// Screen-rectangle checks the layout tests share: overlap, containment, clipping.
// Edges within 0.01 px count as touching, not overlapping.
#include <algorithm>

#include "platform/Ui.h"

namespace uitest {

inline bool overlap(const sr::Rect& a, const sr::Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0.01f && h > 0.01f;
}

inline bool inside(const sr::Rect& in, const sr::Rect& out) {
    return in.x >= out.x - 0.01f && in.y >= out.y - 0.01f && in.x + in.width <= out.x + out.width + 0.01f &&
           in.y + in.height <= out.y + out.height + 0.01f;
}

// The part of `r` on the screen (empty when none of it is).
inline sr::Rect clip(const sr::Rect& r, const sr::Rect& screen) {
    const float x0 = std::max(r.x, screen.x), y0 = std::max(r.y, screen.y);
    const float x1 = std::min(r.x + r.width, screen.x + screen.width), y1 = std::min(r.y + r.height, screen.y + screen.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace uitest
