// The sound workers: a clip asked for while the workers are making it, or
// before they reach it, is the one clip of the process, with the samples its
// own function makes alone. (Run under ThreadSanitizer too: the asking thread
// and the workers touch the same clips.)
#include <gtest/gtest.h>

#include <vector>

#include "content/sound/CarSounds.h"
#include "content/sound/EngineSounds.h"
#include "content/sound/MenuMusic.h"
#include "content/sound/SoundWorkshop.h"
#include "content/sound/Sounds.h"

namespace {

using content::SoundWorkshop;

// Every clip the workers make, asked for in the reverse of their order, so that
// the asking thread meets some before a worker does and some being made.
std::vector<sr::ClipRef> askForAll() {
    namespace s = content::sounds;
    std::vector<sr::ClipRef> all = {s::hum(), content::splashClip(), content::rollingNoise()};
    for (int n = 6; n >= 1; --n) {
        all.push_back(content::starterClip(n));  // the starter before its loop
        all.push_back(content::engineLoop(n));
    }
    for (auto f : {s::brake, s::blues, s::bellOne, s::bells, s::click, s::menuMusic}) all.push_back(f());
    return all;
}

TEST(SoundWorkshop, ClipsAskedForWhileWorkersMakeThemAreTheOnlyOnesAndMadeAsAlone) {
    SoundWorkshop workshop(4);
    const std::vector<sr::ClipRef> asked = askForAll();
    workshop.finish();
    EXPECT_EQ(askForAll(), asked) << "one clip each for the process";
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        // A starter ends on its loop's idle level: made before its loop or beside
        // it, it is the starter made after it.
        EXPECT_EQ(content::engineLoop(n)->pcm, sr::pcmOf(content::engines::loopSamples(n)));
        EXPECT_EQ(content::starterClip(n)->pcm, sr::pcmOf(content::engines::starterSamples(n)));
    }
    EXPECT_EQ(content::sounds::menuMusic()->pcm, sr::pcmOf(content::sounds::makeMenuMusic()->samples));
}

TEST(SoundWorkshop, StoppedAtOnceItLeavesEveryClipWhole) {
    { SoundWorkshop stopped(2); }  // joins after the clips in hand
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(content::engineLoop(n)->pcm, sr::pcmOf(content::engines::loopSamples(n)));
        EXPECT_EQ(content::starterClip(n)->pcm, sr::pcmOf(content::engines::starterSamples(n)));
    }
    EXPECT_EQ(content::sounds::menuMusic()->frames(), content::sounds::makeMenuMusic()->frames());
}

}  // namespace
