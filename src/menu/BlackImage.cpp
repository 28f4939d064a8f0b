/*
 * Runs the fade as a cycle driven by the shared flag black. While it is false, ticks darken the
 * image until it is nearly opaque, then schedule prem once; prem sets the flag, and later ticks
 * clear the image, release buttonOk and hide the object.
 */
#include "menu/BlackImage.h"

#include "platform/Clock.h"
#include "platform/Math.h"
#include "state/SharedField.h"
#include "vehicle/ButtonManager.h"

void shareBlackImageFields(SharedFields& fields) {
    fields.add("BlackImage.black", BlackImage::black, false);
}

namespace {

constexpr sr::Color kOpaque{0, 0, 0, 1};
constexpr sr::Color kClear{0, 0, 0, 0};
constexpr float kDarkEnough = 0.95f;   // opacity at which the image snaps to black and holds
constexpr float kClearEnough = 0.05f;  // opacity at which the image snaps clear and the cycle ends

}  // namespace

// The limit on f keeps a long frame from overshooting: 2 s at a rate of 0.8 gives 1.6, which is
// cut to 1 and lands exactly on the target.
sr::Color blendToward(sr::Color from, sr::Color to, float f) {
    f = sr::clampf(f, 0.0f, 1.0f);
    return {from.r + (to.r - from.r) * f, from.g + (to.g - from.g) * f, from.b + (to.b - from.b) * f,
            from.a + (to.a - from.a) * f};
}

BlackImage::BlackImage() { defineOperation("prem", [this] { prem(); }); }

void BlackImage::create() {
    _image = object().get<sr::UiImage>();
    if (!_image) faults_.report("no UI image on the fade object; transitions are not hidden");
    if (!thisGameObj) thisGameObj = &object();
    premIn = false;
}

void BlackImage::frameTick() {
    sr::UiImage* image = _image.get();
    const float f = fadeSpeed * clock().frameDuration();
    if (!black) {
        if (clearing_) {  // started again while clearing: this cycle gets its own hold
            clearing_ = false;
            premIn = false;
        }
        ButtonManager::buttonOk = true;
        if (image) image->color = blendToward(image->color, kOpaque, f);
        const float opacity = image ? image->color.a : 1.0f;  // with no image, hold at once
        // Opacity stays at 1 during the hold, so this test would pass on each tick; premIn keeps
        // prem from being scheduled again.
        if (opacity >= kDarkEnough && !premIn) {
            if (image) image->color = kOpaque;
            callLater("prem", timeBlack);
            premIn = true;
        }
    }
    if (black) {
        clearing_ = true;
        if (image) image->color = blendToward(image->color, kClear, f);
        const float opacity = image ? image->color.a : 0.0f;
        // Each step covers a share of what remains, so the blend only creeps toward zero; the
        // threshold ends it after about 3.7 s.
        if (opacity <= kClearEnough) {
            if (image) image->color = kClear;
            ButtonManager::buttonOk = false;
            black = false;
            premIn = false;
            clearing_ = false;
            if (sr::SceneObject* o = thisGameObj.get()) o->hide();
        }
    }
}

void BlackImage::prem() { black = true; }
