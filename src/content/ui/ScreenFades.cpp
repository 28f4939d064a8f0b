#include "content/ui/ScreenFades.h"

#include "content/ui/UiBuild.h"
#include "menu/BlackImage.h"
#include "menu/BlackImageStart.h"
#include "platform/SceneObject.h"

namespace content {

using namespace ui;

namespace {

// Above the interface canvas and anything the garage or the menu adds at 0.
constexpr int kFadeSortOrder = 100;

}  // namespace

ScreenFades buildScreenFades(sr::SceneObject& canvas) {
    sr::SceneObject& layer = rect(canvas, "FadeCanvas", kStretch, {0, 0});
    auto& fadeCanvas = layer.add<sr::UiCanvas>();
    if (const sr::UiCanvas* parent = canvas.get<sr::UiCanvas>()) {
        fadeCanvas.referenceSize = parent->referenceSize;
        fadeCanvas.matchWidthOrHeight = parent->matchWidthOrHeight;
    }
    fadeCanvas.sortOrder = kFadeSortOrder;

    // Touches pass through both: the transitions' own guards keep presses under a
    // fade harmless, and a finger already on a pedal is not cut off.
    sr::UiImage& cycle = image(layer, kFadeImageName, kStretch, {0, 0}, {}, {0, 0, 0, 0});
    cycle.raycastTarget = false;
    cycle.object().add<BlackImage>().thisGameObj = &cycle.object();
    cycle.object().hide();

    sr::UiImage& start = image(layer, kStartFadeImageName, kStretch, {0, 0}, {}, sr::Color::black());
    start.raycastTarget = false;
    start.object().add<BlackImageStart>().thisGameObj = &start.object();
    return {&cycle.object(), &start.object()};
}

}  // namespace content
