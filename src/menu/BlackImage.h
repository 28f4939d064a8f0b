#pragma once
// The screen fade: a full-screen image darkens to opaque black, holds, and clears
// again, while the caller's scene change happens under the black.
//
// How a caller starts a cycle: BlackImage::black = false, show the fade image's
// object, then schedule its own change as a delayed call. From the first tick of
// a cycle until it ends, ButtonManager::buttonOk is true (a fade is running).
#include <string_view>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "state/ReportOnce.h"

class BlackImage : public sr::Component {
public:
    std::string_view componentName() const override { return "BlackImage"; }

    // Fade phase: false while the image darkens (or the fade is idle), true once it
    // has been dark for the hold time and is clearing. Set false by every
    // transition just before it shows the fade image.
    inline static bool black = false;

    sr::Ref<sr::SceneObject> thisGameObj;  // the fade image's object, hidden when a cycle ends
    float fadeSpeed = 0.8f;                // blend rate toward the target colour, per second
    sr::Ref<sr::UiImage> _image;           // creation: the image on this object
    float timeBlack = 2.0f;                // s held at opaque black
    bool premIn = false;                   // the hold of the current cycle is scheduled

    BlackImage();
    void create() override;
    void frameTick() override;
    // Delayed call "prem": the hold is over, the image clears.
    void prem();

private:
    // The image has been clearing in this cycle; a caller that sets black false
    // again before it is clear starts a new cycle from the opacity it has, which
    // needs a hold of its own.
    bool clearing_ = false;
    ReportOnce faults_{*this};
};

// Blends `from` toward `to` by factor f (limited to 0..1), channel by channel.
sr::Color blendToward(sr::Color from, sr::Color to, float f);

class SharedFields;
// Registers BlackImage's shared fields, with their start values (state/SharedState.h).
void shareBlackImageFields(SharedFields& fields);
