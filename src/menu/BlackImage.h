#pragma once
// The screen fade: the full-screen image darkens, holds, and clears again.
#include <string_view>

#include "platform/Component.h"

class BlackImage : public sr::Component {
public:
    std::string_view componentName() const override { return "BlackImage"; }

    // Fade phase: false while the image darkens (or the fade is idle), true once it
    // has been dark for the hold time and is clearing. Set false by every
    // transition just before it shows the fade image.
    inline static bool black = false;
};

class SharedFields;
// Registers BlackImage's shared fields, with their start values (state/SharedState.h).
void shareBlackImageFields(SharedFields& fields);
