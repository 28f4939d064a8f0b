/*
 * Keeps a running average of real frame times and draws it as text. frameTick feeds the average
 * through addFrame, and overlay formats whatever it holds at that moment, sized to the display
 * height.
 */
#include "menu/FPS.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Overlay.h"

namespace {

constexpr float kNewestWeight = 0.1f;
const sr::Color kTextColor{0.9f, 0.9f, 0.9f, 1.0f};  // light grey

// Fixed with `decimals`; to_chars ignores the locale, so the separator is always a point.
std::string fixed(double v, int decimals) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return r.ec == std::errc{} ? std::string(buf, r.ptr) : std::string("--");
}

}  // namespace

void FPS::addFrame(float seconds) {
    // One NaN or infinite value would stay in the average for good, since each new average is
    // built on the last.
    if (!std::isfinite(seconds) || seconds < 0.0f) return;
    // The average starts at 0 and climbs: steady 16 ms frames give 1.6 ms, then 3.04 ms.
    deltaTime += (seconds - deltaTime) * kNewestWeight;
}

void FPS::frameTick() { addFrame(clock().realFrameDuration()); }

// 1080 px gives 27; heights below 40 give 0.
int FPS::fontSize(int screenHeight) { return std::max(0, 2 * screenHeight / 80); }

std::string FPS::text(float smoothedSeconds) {
    const double dt = smoothedSeconds;
    const bool measured = std::isfinite(dt) && dt > 0.0;
    std::string ms = fixed(measured ? dt * 1000.0 : 0.0, 1);
    // Halves round away from zero, as a player reading "50 fps" at 49.5 would expect.
    std::string fps = measured ? fixed(std::round(1.0 / dt), 0) : std::string("--");
    return ms + " ms (" + fps + " fps)";
}

void FPS::overlay(sr::Overlay& overlay) {
    const sr::Display& d = engine().display();
    const int s = fontSize(d.height);
    sr::LabelStyle style;
    style.align = sr::TextAlign::UpperLeft;
    style.fontSize = s;
    style.color = kTextColor;
    overlay.label(0.0f, 0.0f, static_cast<float>(d.width), static_cast<float>(s), text(deltaTime), style);
}
