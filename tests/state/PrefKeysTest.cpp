// Every preference key, spelled both ways (complete literal and prefix + number).
#include <gtest/gtest.h>

#include "state/PrefKeys.h"

using namespace prefkey;

// Compares each family's key with the one built from its prefix and number, then pins spellings
// and the limits of the number ranges.
TEST(PrefKeys, LiteralsAndBuiltKeysAreTheSameStrings) {
    int checked = 0;
    for (const KeyFamily* family : kSuspensionFamilies)
        for (int car = 1; car <= 6; ++car, ++checked) EXPECT_EQ(family->key(car), numberedKey(family->prefix, car));
    for (int track = 0; track <= 5; ++track, ++checked) EXPECT_EQ(kBestMap.key(track), numberedKey("bestMap", track));
    // Without this count, a family dropped from kSuspensionFamilies would shorten the loop and
    // still pass.
    EXPECT_EQ(checked, 42);  // 36 suspension keys and 6 best times
}

// Spelled out here because a prefix changed together with its literals would still agree in the
// loop above.
TEST(PrefKeys, SpellingOfTheStoredKeys) {
    EXPECT_EQ(kLanguage, "Lng");
    EXPECT_EQ(kQuality, "qual");
    EXPECT_EQ(kSteeringMode, "setR");
    EXPECT_EQ(kSensitivity, "perc");
    EXPECT_EQ(kLastTrack, "numberMap");
    EXPECT_EQ(kBestMap.key(0), "bestMap0");
    EXPECT_EQ(kSpringFront.key(3), "carSF3");
    EXPECT_EQ(kTravelBack.key(6), "carDsB6");
    EXPECT_EQ(kDamperFront.key(1), "carDF1");
}

TEST(PrefKeys, NumbersOutsideAFamilyHaveNoKey) {
    // Cars run from 1 to 6 but tracks from 0 to 5, so 0 is refused here yet valid for kBestMap.
    EXPECT_TRUE(kSpringFront.key(0).empty());
    EXPECT_TRUE(kSpringFront.key(7).empty());
    EXPECT_TRUE(kBestMap.key(6).empty());
    EXPECT_TRUE(kBestMap.key(-1).empty());
}
