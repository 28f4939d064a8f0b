/*
 * Clears the start-up image a little each tick with blendToward and destroys the object once it is
 * practically invisible.
 */
#include "menu/BlackImageStart.h"

#include "menu/BlackImage.h"
#include "platform/Clock.h"
#include "platform/Scene.h"

namespace {

constexpr float kClearRate = 0.7f;     // blend rate toward clear, per second
constexpr float kClearEnough = 0.05f;  // opacity at which the image is gone

}  // namespace

void BlackImageStart::create() {
    imageBlack = object().get<sr::UiImage>();
    if (!imageBlack) faults_.report("no UI image on the start-up fade object");
    if (!thisGameObj) thisGameObj = &object();
}

void BlackImageStart::frameTick() {
    sr::UiImage* image = imageBlack.get();
    float opacity = 0.0f;
    if (image) {
        image->color = blendToward(image->color, {0, 0, 0, 0}, kClearRate * clock().frameDuration());
        opacity = image->color.a;
    }
    // From opaque, at 0.7 per second, this is reached after about 4.3 s. Without an image, opacity
    // stays 0 and the object goes on the first tick.
    if (opacity <= kClearEnough) {
        if (image) image->color = {0, 0, 0, 0};
        if (sr::SceneObject* o = thisGameObj.get()) scene().destroy(o);
    }
}
