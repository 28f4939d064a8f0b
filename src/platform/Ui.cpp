// Canvas scaling and rectangle layout of the UI model.
#include "platform/Ui.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"

namespace sr {

namespace {

bool usableSize(float w, float h) { return std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0; }

float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

// "Scale with screen size": the log-blend keeps a wider or taller screen between
// the width-matched and the height-matched scale instead of averaging linearly,
// so doubling one side and halving the other leaves the scale at 1 for match 0.5.
float UiCanvas::scaleFactor() const {
    const Display& d = engine().display();
    const float sw = static_cast<float>(d.width), sh = static_cast<float>(d.height);
    if (!usableSize(sw, sh) || !usableSize(referenceSize.x, referenceSize.y)) return 1.0f;  // logged at creation
    const float match = clampf(matchWidthOrHeight, 0.0f, 1.0f);
    const float logW = std::log(sw / referenceSize.x), logH = std::log(sh / referenceSize.y);
    const float blended = std::exp(lerp(logW, logH, match));
    if (!(narrowestAspect > 0.0f) || !std::isfinite(narrowestAspect)) return blended;
    // The canvas width the blend gives a screen of the narrowest aspect; a
    // narrower screen keeps that width (the blend would give it less).
    const float aspectRef = referenceSize.x / referenceSize.y;
    const float widest = referenceSize.x * std::pow(narrowestAspect / aspectRef, match);
    return std::min(blended, sw / widest);
}

Vec2 UiCanvas::size() const {
    const Display& d = engine().display();
    const float f = scaleFactor();
    return {static_cast<float>(d.width) / f, static_cast<float>(d.height) / f};
}

void UiCanvas::create() {
    if (!usableSize(referenceSize.x, referenceSize.y))
        contentError(componentName(), object().name(), "reference size must be positive; the canvas uses screen pixels");
}

UiCanvas* UiRect::canvas() const {
    for (const SceneObject* o = &object(); o; o = o->parent())
        if (auto* c = o->get<UiCanvas>()) return c;
    return nullptr;
}

// The rect this one is laid out in: the nearest ancestor rect, or the whole
// canvas. Objects with neither (plain grouping objects) are looked through.
static Rect parentRect(const SceneObject& self) {
    for (const SceneObject* o = self.parent(); o; o = o->parent()) {
        if (auto* c = o->get<UiCanvas>()) {
            Vec2 s = c->size();
            return {0, 0, s.x, s.y};
        }
        if (auto* r = o->get<UiRect>()) return r->canvasRect();
    }
    // No canvas at all (reported at creation): lay out on the raw screen.
    const Display& d = self.scene().engine().display();
    return {0, 0, static_cast<float>(d.width), static_cast<float>(d.height)};
}

Rect UiRect::canvasRect() const {
    if (auto* c = object().get<UiCanvas>()) {  // a canvas's own rect is the canvas
        Vec2 s = c->size();
        return {0, 0, s.x, s.y};
    }
    const Rect p = parentRect(object());
    const Vec2 lo{p.x + p.width * anchorMin.x, p.y + p.height * anchorMin.y};
    const Vec2 hi{p.x + p.width * anchorMax.x, p.y + p.height * anchorMax.y};
    const Vec2 size{hi.x - lo.x + sizeDelta.x, hi.y - lo.y + sizeDelta.y};
    // The pivot sits at the anchors' reference point (the pivot's share of the
    // anchor span) plus the anchored position.
    const Vec2 pivotAt{lerp(lo.x, hi.x, pivot.x) + anchoredPosition.x, lerp(lo.y, hi.y, pivot.y) + anchoredPosition.y};
    return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
}

Rect UiRect::screenRect() const {
    const UiCanvas* c = canvas();
    const float f = c ? c->scaleFactor() : 1.0f;
    const Rect r = canvasRect();
    return {r.x * f, r.y * f, r.width * f, r.height * f};
}

Vec2 UiRect::unrotatedScreenPoint(Vec2 p) const {
    if (rotation == 0.0f) return p;
    const Rect s = screenRect();
    const Vec2 pv{s.x + s.width * pivot.x, s.y + s.height * pivot.y};
    // The rect is turned counter-clockwise by `rotation`; turn the point clockwise.
    const float a = -rotation * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
    const Vec2 d = p - pv;
    return {pv.x + d.x * cs - d.y * sn, pv.y + d.x * sn + d.y * cs};
}

bool UiRect::containsScreenPoint(Vec2 p) const { return screenRect().contains(unrotatedScreenPoint(p)); }

bool uiHidesScene(Scene& scene) {
    const Display& d = scene.engine().display();
    if (d.width <= 0 || d.height <= 0) return false;
    for (const UiImage* img : scene.componentsOfType<UiImage>()) {
        // A plain, opaque image: a button's tint or a picture's own alpha could
        // let some of the scene through.
        if (!img->live() || !img->picture.empty() || img->color.a < 1.0f || img->object().get<UiButton>()) continue;
        const UiRect* rect = img->object().get<UiRect>();
        if (!rect || !rect->canvas()) continue;
        bool turned = false;
        for (const SceneObject* o = &img->object(); o && !turned; o = o->parent())
            if (const UiRect* r = o->get<UiRect>(); r && r->rotation != 0.0f) turned = true;
        if (turned) continue;
        const Rect s = rect->screenRect();
        constexpr float kSlack = 0.5f;  // px: a rect laid out to the screen's edge in float
        if (s.x <= kSlack && s.y <= kSlack && s.x + s.width >= d.width - kSlack && s.y + s.height >= d.height - kSlack)
            return true;
    }
    return false;
}

void UiRect::create() {
    if (!canvas()) contentError(componentName(), object().name(), "no UiCanvas above it; laid out on raw screen pixels");
}

}  // namespace sr

// --- pictures ---

namespace sr {

namespace {

// Coverage of a shape given its signed distance in texels (negative inside),
// with a one-texel soft edge so stretched pictures stay smooth.
std::uint8_t edge(float distance) { return static_cast<std::uint8_t>(std::lround(255.0f * clampf(0.5f - distance, 0.0f, 1.0f))); }

UiPicture shape(int size, const std::function<float(float, float)>& distance) {
    UiPicture p;
    p.width = p.height = size;
    p.rgba.resize(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::uint8_t* px = &p.rgba[(static_cast<size_t>(y) * size + x) * 4];
            px[0] = px[1] = px[2] = 255;
            px[3] = edge(distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
        }
    return p;
}

}  // namespace

std::map<std::string, UiPicture, std::less<>>& UiPictures::table() {
    static std::map<std::string, UiPicture, std::less<>> pictures = [] {
        std::map<std::string, UiPicture, std::less<>> m;
        constexpr int n = 64;
        constexpr float c = n * 0.5f;
        auto radial = [](float x, float y) { return std::hypot(x - c, y - c); };
        m["circle"] = shape(n, [&](float x, float y) { return radial(x, y) - c; });
        m["ring"] = shape(n, [&](float x, float y) { return std::abs(radial(x, y) - (c - 5.0f)) - 4.0f; });
        m["rounded"] = shape(n, [&](float x, float y) {
            constexpr float r = 16.0f;  // corner radius, texels
            const float dx = std::max(std::abs(x - c) - (c - r), 0.0f), dy = std::max(std::abs(y - c) - (c - r), 0.0f);
            return std::hypot(dx, dy) - r;
        });
        m["rounded"].border = 16;
        for (auto& [name, p] : m) {
            p.version = 1;
            p.findWhiteSlices();
        }
        return m;
    }();
    return pictures;
}

void UiPictures::define(const std::string& name, int width, int height, std::vector<std::uint8_t> rgba, int border) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        logLine("UiPictures: picture \"" + name + "\" refused: " + std::to_string(rgba.size()) + " bytes for " +
                std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    UiPicture& p = table()[name];
    p.width = width;
    p.height = height;
    p.rgba = std::move(rgba);
    p.border = std::clamp(border, 0, std::min(width, height) / 2);
    ++p.version;
    p.findWhiteSlices();
}

void UiPicture::findWhiteSlices() {
    whiteSlices = 0;
    if (border <= 0) return;
    const int xs[4] = {0, border, width - border, width}, ys[4] = {0, border, height - border, height};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            bool white = true;
            for (int y = ys[j]; y < ys[j + 1] && white; ++y)
                for (int x = xs[i]; x < xs[i + 1] && white; ++x) {
                    const std::uint8_t* px = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                    white = px[0] == 255 && px[1] == 255 && px[2] == 255 && px[3] == 255;
                }
            if (white) whiteSlices |= static_cast<std::uint16_t>(1u << (j * 3 + i));
        }
}

const UiPicture* UiPictures::find(const std::string& name) {
    auto& t = table();
    if (auto it = t.find(name); it != t.end()) return &it->second;
    static std::vector<std::string> reported;
    if (std::find(reported.begin(), reported.end(), name) == reported.end()) {
        reported.push_back(name);
        logLine("UiPictures: no picture \"" + name + "\"; the image shows its plain colour");
    }
    return nullptr;
}

}  // namespace sr
