// How the controls look: button states, slider fill and handle, dropdown label,
// arrow and open list. Drawn over the control's own picture, if it has one.
#include <algorithm>
#include <cmath>

#include "platform/gl/UiPainter.h"

namespace sr::gl {

namespace {

constexpr float kPressedShade = 0.72f;   // a held button darkens
constexpr float kDisabledShade = 0.78f;  // a disabled one greys and fades
constexpr float kDisabledAlpha = 0.5f;
constexpr Color kSliderFill{1.0f, 1.0f, 1.0f, 0.28f};
constexpr Color kSliderHandle{0.94f, 0.94f, 0.97f, 0.95f};
constexpr Color kSliderHandleHeld{1.0f, 0.82f, 0.35f, 1.0f};
constexpr Color kDropdownPlate{0.9f, 0.9f, 0.92f, 1.0f};
constexpr Color kListPlate{0.12f, 0.12f, 0.15f, 0.97f};
constexpr Color kListSelected{0.22f, 0.42f, 0.78f, 1.0f};
constexpr Color kListDivider{1.0f, 1.0f, 1.0f, 0.12f};

Color shaded(Color c, float shade, float alpha = 1.0f) { return {c.r * shade, c.g * shade, c.b * shade, c.a * alpha}; }
Color faded(Color c, bool usable) { return usable ? c : Color{c.r, c.g, c.b, c.a * kDisabledAlpha}; }

}  // namespace

Color buttonTint(const UiButton& b, Color c) {
    if (!b.interactable) return shaded(c, kDisabledShade, kDisabledAlpha);
    if (b.pressed()) return shaded(c, kPressedShade);
    return c;
}

Color textColorOver(Color bg) {
    const float luminance = 0.2126f * bg.r + 0.7152f * bg.g + 0.0722f * bg.b;
    return bg.a > 0.35f && luminance > 0.55f ? Color{0.08f, 0.08f, 0.1f, 1} : Color{1, 1, 1, 1};
}

// Fill from the minimum end to the value, and a handle across the track at the value.
void UiPainter::slider(const UiSlider& s, const Rect& r, const UiAffine& t) {
    using D = UiSlider::Direction;
    const bool horizontal = s.direction == D::LeftToRight || s.direction == D::RightToLeft;
    const bool reversed = s.direction == D::RightToLeft || s.direction == D::TopToBottom;
    const float along = horizontal ? r.width : r.height, across = horizontal ? r.height : r.width;
    if (along <= 0.0f || across <= 0.0f) return;
    const float v = s.normalizedValue();
    const float at = (reversed ? 1.0f - v : v) * along;  // handle centre from the left / bottom edge
    // A range across zero (steering: -1..1) fills from zero, others from the minimum.
    const float lo0 = std::min(s.minValue, s.maxValue), hi0 = std::max(s.minValue, s.maxValue);
    float origin = lo0 < 0.0f && hi0 > 0.0f ? (0.0f - s.minValue) / (s.maxValue - s.minValue) : 0.0f;
    if (reversed) origin = 1.0f - origin;
    const float lo = std::min(origin * along, at), hi = std::max(origin * along, at);
    const float thick = std::min(std::clamp(across * 0.45f, 8.0f, 48.0f), along);
    Rect fill, handle;
    if (horizontal) {
        fill = {r.x + lo, r.y, hi - lo, r.height};
        handle = {r.x + at - thick * 0.5f, r.y, thick, r.height};
    } else {
        fill = {r.x, r.y + lo, r.width, hi - lo};
        handle = {r.x, r.y + at - thick * 0.5f, r.width, thick};
    }
    quad(fill, faded(kSliderFill, s.interactable), t);
    picture(handle, "rounded", faded(s.pressed() ? kSliderHandleHeld : kSliderHandle, s.interactable), t);
}

// Closed: the chosen option at the left and an arrow at the right.
void UiPainter::dropdown(const UiDropdown& d, const Rect& r, const UiAffine& t) {
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    const UiImage* own = d.object().get<UiImage>();
    Color bg = own && own->live() ? own->color : kDropdownPlate;
    if (!own || !own->live()) picture(r, "rounded", faded(bg, d.interactable), t);
    const Color ink = faded(textColorOver(bg), d.interactable);
    const float h = r.height, pad = h * 0.3f;
    const int value = d.value();
    if (value >= 0 && value < static_cast<int>(d.options.size()))
        text(d.options[static_cast<size_t>(value)], {r.x + pad, r.y, std::max(r.width - pad - h, 0.0f), h},
             static_cast<int>(std::lround(h * 0.5f)), {text::HAlign::Left, text::VAlign::Middle}, false, false, ink, t);
    const Vec2 c{r.x + r.width - h * 0.5f, r.y + h * 0.5f};
    const float w = h * 0.16f, k = h * 0.1f;
    if (d.expanded()) triangle({c.x - w, c.y - k}, {c.x + w, c.y - k}, {c.x, c.y + k}, ink, t);
    else triangle({c.x - w, c.y + k}, {c.x, c.y - k}, {c.x + w, c.y + k}, ink, t);
}

// Open: one plate per option where UiDropdown::optionScreenRect puts it.
void UiPainter::openList(const UiDropdown& d) {
    const int n = static_cast<int>(d.options.size());
    for (int i = 0; i < n; ++i) {
        const Rect r = d.optionScreenRect(i);
        quad(r, i == d.value() ? kListSelected : kListPlate);
        if (i > 0) quad({r.x, r.y + r.height - 1.0f, r.width, 1.0f}, kListDivider);
        const float pad = r.height * 0.3f;
        text(d.options[static_cast<size_t>(i)], {r.x + pad, r.y, std::max(r.width - 2 * pad, 0.0f), r.height},
             static_cast<int>(std::lround(r.height * 0.5f)), {text::HAlign::Left, text::VAlign::Middle}, false, false,
             Color::white());
    }
}

}  // namespace sr::gl
