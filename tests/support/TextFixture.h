#pragma once
// The game's fonts as the UI pass finds them, and log lines caught while alive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/text/Fonts.h"
#include "support/LogCapture.h"

namespace uitest {

using LogCatcher = testsupport::LogCapture;

// One font set for the whole binary: opening DejaVu twice per test buys nothing.
inline sr::text::FontSet& gameFonts() {
    static sr::text::FontSet fonts;
    return fonts;
}

// The regular face, or a failed assertion naming the package that brings it.
#define REQUIRE_DEJAVU(face)                                                                              \
    sr::text::FontFace* face = uitest::gameFonts().regular();                                           \
    ASSERT_NE(face, nullptr) << "DejaVu Sans not found in the standard font folders (fonts-dejavu-core)"

}  // namespace uitest
