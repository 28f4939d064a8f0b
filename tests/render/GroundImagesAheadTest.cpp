// Ground images made ahead on worker threads are the ones the renderer would make
// itself, each given away once; a later renderer (or another size) makes its own.
#include <gtest/gtest.h>

#include "platform/gl/GroundTextures.h"

TEST(GroundImagesAhead, TakenImagesAreTheSameAsMadeOnesAndASecondTakeMakesAgain) {
    constexpr int kSize = 32;  // small: the test only compares texels
    sr::gl::startMakingGroundImages(kSize);
    sr::gl::startMakingGroundImages(kSize);  // a second start changes nothing
    for (int look = 0; look < sr::gl::kGroundLookCount; ++look) {
        SCOPED_TRACE(look);
        const auto l = static_cast<sr::GroundLook>(look);
        const sr::gl::GroundImage made = sr::gl::makeGroundImage(l, kSize);
        const sr::gl::GroundImage first = sr::gl::takeGroundImage(l, kSize);
        const sr::gl::GroundImage again = sr::gl::takeGroundImage(l, kSize);
        const sr::gl::GroundImage otherSize = sr::gl::takeGroundImage(l, 2 * kSize);
        EXPECT_EQ(first.size, kSize);
        EXPECT_EQ(first.rgba, made.rgba);
        EXPECT_EQ(again.rgba, made.rgba);
        EXPECT_EQ(otherSize.size, 2 * kSize);
        EXPECT_EQ(otherSize.rgba, sr::gl::makeGroundImage(l, 2 * kSize).rgba);
    }
}
