// The house advert of the local advert SDK: a full-screen card for the game
// itself, with the texts the game gives it, and a close control where UiSystem::advertCloseRect puts it (that is
// where a tap closes it). Everything scales with the shorter screen side.
#include <algorithm>

#include "platform/Ads.h"
#include "platform/gl/UiPainter.h"

namespace sr::gl {

namespace {
constexpr Color kBackdrop{0.05f, 0.06f, 0.08f, 1.0f};
constexpr Color kGlow{0.55f, 0.27f, 0.08f, 0.35f};
constexpr Color kRust{0.72f, 0.36f, 0.12f, 1.0f};
constexpr Color kCab{0.52f, 0.55f, 0.5f, 1.0f};
constexpr Color kTyre{0.08f, 0.08f, 0.09f, 1.0f};
constexpr Color kHub{0.7f, 0.7f, 0.72f, 1.0f};
constexpr Color kTitle{1.0f, 0.82f, 0.3f, 1.0f};
constexpr Color kLine{0.85f, 0.86f, 0.9f, 1.0f};
constexpr Color kCloseDisc{0.16f, 0.17f, 0.2f, 0.95f};
}  // namespace

void UiPainter::advert() {
    if (!engine_.ads().advertShowing()) return;
    const float w = screenWidth(), h = screenHeight(), u = std::min(w, h) / 100.0f;  // u: 1% of the shorter side
    quad({0, 0, w, h}, kBackdrop);
    picture({w * 0.5f - 60 * u, h * 0.52f - 30 * u, 120 * u, 60 * u}, "circle", kGlow);

    // A scrap car: a rusty body, a grey cab and two big wheels.
    const float cx = w * 0.5f, base = h * 0.42f;
    quad({cx - 26 * u, base, 52 * u, 11 * u}, kRust);
    quad({cx - 8 * u, base + 11 * u, 20 * u, 10 * u}, kCab);
    for (float wx : {cx - 16 * u, cx + 16 * u}) {
        picture({wx - 8 * u, base - 8 * u, 16 * u, 16 * u}, "circle", kTyre);
        picture({wx - 3 * u, base - 3 * u, 6 * u, 6 * u}, "circle", kHub);
    }

    // The words are the game's: its content gives them to the advert SDK.
    const HouseAdvert& words = engine_.ads().houseAdvert();
    if (!words.title.empty())
        text(words.title, {0, h * 0.66f, w, 16 * u}, static_cast<int>(13 * u), {text::HAlign::Center, text::VAlign::Middle},
             false, true, kTitle);
    if (!words.tagline.empty())
        text(words.tagline, {w * 0.1f, h * 0.1f, w * 0.8f, 20 * u}, static_cast<int>(4.5f * u),
             {text::HAlign::Center, text::VAlign::Middle}, true, false, kLine);
    if (!words.badge.empty())
        text(words.badge, {3 * u, h - 9 * u, w * 0.5f, 6 * u}, static_cast<int>(3.2f * u),
             {text::HAlign::Left, text::VAlign::Middle}, false, false, {kLine.r, kLine.g, kLine.b, 0.6f});

    // The close control: a dark disc with a white cross.
    const Rect close = UiSystem::advertCloseRect(w, h);
    picture(close, "circle", kCloseDisc);
    picture(close, "ring", {1, 1, 1, 0.7f});
    const Vec2 mid = close.center();
    const float arm = close.width * 0.46f, bar = std::max(close.width * 0.08f, 2.0f);
    const Rect stroke{mid.x - arm * 0.5f, mid.y - bar * 0.5f, arm, bar};
    for (float turn : {45.0f, -45.0f}) quad(stroke, Color::white(), UiAffine{}.rotatedAbout(mid, turn));
}

}  // namespace sr::gl
