// The interface's one-shot sounds, played for every component on the "Canvas" source.
#include <gtest/gtest.h>

#include <ostream>

#include "support/RaceScene.h"

using racetest::LogCapture;
using racetest::RaceScene;

namespace {

// One row per sound operation, with the clip and the two volumes it must use.
struct SoundCase {
    const char* name;
    // A pointer to member lets one test body run every operation; each must take no arguments and
    // return nothing.
    void (ButtonManager::*op)();
    const char* clip;
    float volume;  // source volume set by the operation
    float scale;   // one-shot volume scale
};

// Lets GoogleTest print the row by name when it fails instead of dumping its bytes.
std::ostream& operator<<(std::ostream& os, const SoundCase& c) { return os << c.name; }


class ButtonManagerSound : public ::testing::TestWithParam<SoundCase> {};

TEST_P(ButtonManagerSound, SetsTheVolumeThenPlaysItsClipOnce) {
    const SoundCase& c = GetParam();
    RaceScene s;
    s.begin();
    (s.buttons.*c.op)();
    // Asserted rather than expected, because the lines below index the first sound and must not
    // run when there is none.
    ASSERT_EQ(s.sounds().size(), 1u);
    EXPECT_EQ(s.sounds()[0].clip->name, c.clip);
    EXPECT_FLOAT_EQ(s.canvasAudio.volume, c.volume);
    // The recorded shot carries the source volume times the scale: Bells gives 0.2 x 1.5 = 0.3 and
    // Blues 0.5 x 1.5 = 0.75.
    EXPECT_FLOAT_EQ(s.sounds()[0].volume, c.volume * c.scale);
}

INSTANTIATE_TEST_SUITE_P(Rows, ButtonManagerSound,
                         ::testing::Values(SoundCase{"Click", &ButtonManager::clickSound, "click", 0.2f, 1.0f},
                                           SoundCase{"Bells", &ButtonManager::soundBells, "bells", 0.2f, 1.5f},
                                           SoundCase{"BellsOne", &ButtonManager::soundBellsOne, "bellsOne", 0.2f, 1.3f},
                                           SoundCase{"Blues", &ButtonManager::soundBlues, "blues", 0.5f, 1.5f}),
                         [](const ::testing::TestParamInfo<SoundCase>& i) { return std::string(i.param.name); });

}  // namespace

TEST(ButtonManagerSounds, TheBrakeSourceGetsItsClipAtCreation) {
    RaceScene s;
    s.begin();
    // The brake has a source of its own, apart from the canvas source that plays the one-shots, so
    // the two volumes do not disturb each other.
    EXPECT_EQ(s.buttons.torm.get(), s.brakeSound.get<sr::AudioSource>());
    EXPECT_EQ(s.brakeSound.get<sr::AudioSource>()->clip, s.brakeClip);
    EXPECT_EQ(s.buttons.clickSource.get(), &s.canvasAudio);
}

TEST(ButtonManagerSounds, WithoutACanvasSourceTheGameStaysSilentAndSaysSoOnce) {
    sr::Engine engine;
    // This test builds a bare engine instead of a RaceScene, and the static state outlives each
    // scene, so it is reset here before anything is created.
    resetSharedState();
    LogCapture log;
    ButtonManager& buttons = engine.scene().create("ScriptObject").add<ButtonManager>();
    // The clip is assigned so that the missing source is the only thing that can keep the click
    // silent.
    buttons.clickOn = racetest::clip("click");
    engine.frame(1.0f / 60.0f);
    buttons.clickSound();
    buttons.clickSound();
    // Two clicks, one message: a fault that recurs on each press must not flood the log.
    EXPECT_EQ(log.count("no audio source on \"Canvas\""), 1);
    EXPECT_EQ(log.count("tormAudio has no audio source"), 1);
    EXPECT_EQ(engine.faultCount(), 0);
}

TEST(ButtonManagerSounds, AMissingClipIsReportedOnce) {
    RaceScene s;
    LogCapture log;
    // Cleared before begin(), so the component never runs a frame with this clip.
    s.buttons.blues = nullptr;
    s.begin();
    s.buttons.soundBlues();
    s.buttons.soundBlues();
    // The canvas source exists here, so the silence comes from the missing clip alone.
    EXPECT_TRUE(s.sounds().empty());
    EXPECT_EQ(log.count("no clip assigned to blues"), 1);
}
