// The mixer against OpenAL Soft's loopback device: what each frame asks of the
// audio sources is what comes out (volume, pitch, loop, end of clip, one-shots,
// destroyed and hidden objects), and with no device the game goes on silently.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "OfflineMix.h"

using namespace audiotest;
using sr::openal::Mixer;
using sr::openal::MixerOutput;

namespace {
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
}

TEST(Mixer, ASourceIsHeardAtItsVolumeClampedToZeroToOneAndItsClipEndsOnce) {
    struct Case {
        float volume, heardAs;
        int logLines;
    } cases[] = {{1.0f, 1.0f, 0},  {0.5f, 0.5f, 0},  {0.25f, 0.25f, 0},
                 {1.7f, 1.0f, 0},  {-0.3f, 0.0f, 0}, {kNaN, 0.0f, 1}};
    float reference = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE("volume " + std::to_string(c.volume));
        OfflineMix m;
        REQUIRE_OFFLINE_MIX(m);
        auto& s = m.source("src", periodic("tone", 441.0f, 0.3f), c.volume);
        s.play();
        size_t at = m.run(0.2f);
        float level = m.level(at);
        if (reference == 0.0f) reference = level;  // the first case is full volume
        EXPECT_GT(reference, 0.1f);
        EXPECT_NEAR(level, reference * c.heardAs, reference * 0.03f);
        EXPECT_TRUE(s.isPlaying());

        at = m.run(0.2f);  // the 0.3 s clip ends in here
        EXPECT_FALSE(s.isPlaying()) << "markFinished once the clip has played out";
        EXPECT_LT(m.level(at + kRate / 10), 1e-4f) << "silent after the end";
        EXPECT_EQ(s.playCount(), 1);
        EXPECT_EQ(m.log.count("volume"), c.logLines);
        m.run(0.1f);
        EXPECT_EQ(m.log.count("volume"), c.logLines) << "a bad value is logged once, not every frame";
    }
}

TEST(Mixer, PitchIsThePlaybackRateWithinWhatOpenAlTakes) {
    struct Case {
        float pitch, hz;
        int logLines;
    } cases[] = {{1.0f, 441.0f, 0}, {0.5f, 220.5f, 0}, {2.0f, 882.0f, 0}, {50.0f, 4410.0f, 0}, {kNaN, 441.0f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("pitch " + std::to_string(c.pitch));
        OfflineMix m;
        REQUIRE_OFFLINE_MIX(m);
        auto& s = m.source("src", periodic("tone", 441.0f, 2.0f, 4), 1.0f);
        s.pitch = c.pitch;
        s.play();
        size_t at = m.run(0.15f);
        EXPECT_NEAR(fundamental(m.heard, at + 1000, 4096, 100.0f, 6000.0f), c.hz, c.hz * 0.01f);
        EXPECT_EQ(m.log.count("pitch"), c.logLines);
    }
}

TEST(Mixer, ALoopPlaysUntilStoppedAndPlayAgainStartsAClipOver) {
    OfflineMix m;
    REQUIRE_OFFLINE_MIX(m);
    auto& loop = m.source("loop", periodic("loop", 440.0f, 0.2f), 1.0f, true);
    loop.play();
    size_t at = m.run(0.7f);
    EXPECT_TRUE(loop.isPlaying());
    EXPECT_GT(m.level(at + kRate * 6 / 10), 0.1f) << "still heard after three and a half times round";
    loop.stop();
    at = m.run(0.1f);
    EXPECT_LT(m.level(at), 1e-4f) << "stop() is heard in the same frame";

    auto& once = m.source("once", periodic("once", 441.0f, 0.3f), 1.0f);
    once.play();
    m.run(0.2f);
    once.play();  // over from the start: 0.3 s more from here
    m.run(0.2f);
    EXPECT_TRUE(once.isPlaying());
    m.run(0.15f);
    EXPECT_FALSE(once.isPlaying());

    // A new clip on a playing source is heard from its start.
    loop.play();
    m.run(0.1f);
    loop.clip = periodic("higher", 882.0f, 0.2f);
    at = m.run(0.1f);
    EXPECT_NEAR(fundamental(m.heard, at + 500, 2048, 100.0f, 2000.0f), 882.0f, 9.0f);
}

TEST(Mixer, OneShotsPlayOverTheSourceAtTheirOwnVolumeEvenAboveOneAndArePooled) {
    // Quiet clip, so a five-fold one-shot stays clear of the output limiter.
    sr::ClipRef quiet = periodic("quiet", 441.0f, 0.3f, 1, 0.04f);
    float plain;
    {
        OfflineMix m;
        REQUIRE_OFFLINE_MIX(m);
        auto& s = m.source("src", quiet, 1.0f);
        s.play();
        plain = m.level(m.run(0.2f));
        ASSERT_GT(plain, 0.005f);
    }
    struct Case {
        float volume, scale;
    } cases[] = {{1.0f, 5.0f}, {0.25f, 2.0f}, {0.2f, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("volume " + std::to_string(c.volume) + " scale " + std::to_string(c.scale));
        OfflineMix m;
        auto& s = m.source("canvas", periodic("music", 220.5f, 1.0f), 1.0f, true);
        s.volume = c.volume;
        s.playOneShot(quiet, c.scale);
        size_t at = m.run(0.2f);
        EXPECT_TRUE(s.oneShots().empty()) << "the mixer takes them";
        EXPECT_FALSE(s.isPlaying()) << "a one-shot does not start the source's own clip";
        EXPECT_NEAR(m.level(at), plain * c.volume * c.scale, plain * c.volume * c.scale * 0.03f);
        EXPECT_EQ(m.mixer.voiceCount(), 1);
        m.run(0.2f);
        EXPECT_EQ(m.mixer.voiceCount(), 0) << "the one-shot's voice is free once it has played";
    }

    OfflineMix m;
    auto& s = m.source("canvas", nullptr);
    for (int i = 0; i < 40; ++i) s.playOneShot(quiet);
    m.run(0.1f);
    EXPECT_EQ(m.mixer.voiceCount(), 16) << "at most 16 one-shots at once; the oldest give way";
    EXPECT_GT(m.level(0), 0.0f);

    // Paused (the window lost focus): one-shots asked for meanwhile are dropped, not heard late.
    m.run(0.4f);
    m.mixer.setPaused(true);
    s.playOneShot(quiet);
    m.run(0.05f);
    m.mixer.setPaused(false);
    size_t at = m.run(0.2f);
    EXPECT_TRUE(s.oneShots().empty());
    EXPECT_LT(m.level(at), 1e-4f);
}

TEST(Mixer, SourcesOfDestroyedAndHiddenObjectsFallSilentAndHiddenOnesStop) {
    OfflineMix m;
    REQUIRE_OFFLINE_MIX(m);
    auto& a = m.source("a", periodic("a", 440.0f, 0.2f), 1.0f, true);
    auto& b = m.source("b", periodic("b", 660.0f, 0.2f), 1.0f, true);
    a.play();
    b.play();
    size_t at = m.run(0.2f);
    EXPECT_GT(m.level(at), 0.1f);
    EXPECT_EQ(m.mixer.voiceCount(), 2);

    m.scene.destroy(&a.object());
    b.object().hide();
    b.playOneShot(periodic("shot", 500.0f, 0.2f));
    at = m.run(0.1f);
    EXPECT_LT(m.level(at), 1e-4f);
    EXPECT_FALSE(b.isPlaying()) << "hiding an object stops its source";
    EXPECT_EQ(m.mixer.voiceCount(), 1) << "the destroyed source's voice is gone";

    b.object().show();
    at = m.run(0.1f);
    EXPECT_LT(m.level(at), 1e-4f) << "showing it again does not resume it";
    b.play();
    at = m.run(0.1f);
    EXPECT_GT(m.level(at), 0.1f);

    // A new source made after the destruction (its memory may be the old one's) plays normally.
    auto& c = m.source("c", periodic("c", 441.0f, 0.3f), 1.0f);
    c.play();
    m.run(0.5f);
    EXPECT_FALSE(c.isPlaying());
    EXPECT_EQ(m.engine.faultCount(), 0);
}

TEST(Mixer, WithNoDeviceItLogsOneLineAndFramesGoOnWithClipsEndingOnTime) {
    LogLines log;
    sr::Engine engine;
    Mixer mixer(engine, MixerOutput::device("Scrap Rally: no such device"));
    engine.addSystem(&mixer);
    EXPECT_FALSE(mixer.hasDevice());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("no audio device"), std::string::npos) << log.lines[0];

    auto& loop = engine.scene().create("loop").add<sr::AudioSource>();
    loop.clip = periodic("loop", 440.0f, 0.2f);
    loop.loop = true;
    loop.play();
    auto& once = engine.scene().create("once").add<sr::AudioSource>();
    once.clip = periodic("once", 440.0f, 0.25f);
    once.pitch = 0.5f;  // 0.5 s at half speed
    once.play();
    once.playOneShot(periodic("shot", 500.0f, 0.1f));

    engine.runFor(0.4f, kFrame);
    EXPECT_TRUE(once.isPlaying());
    EXPECT_TRUE(once.oneShots().empty()) << "one-shots do not pile up";
    engine.runFor(0.2f, kFrame);
    EXPECT_FALSE(once.isPlaying()) << "a clip ends after its length, as it would have sounded";
    engine.runFor(1.0f, kFrame);
    EXPECT_TRUE(loop.isPlaying());
    EXPECT_EQ(mixer.voiceCount(), 0);
    EXPECT_EQ(log.lines.size(), 1u) << "one line, not one a frame";
    EXPECT_EQ(engine.faultCount(), 0);
    engine.removeSystem(&mixer);
}

// The game keeps its clips 16-bit (sr::packClip): the mixer must hear a packed
// clip exactly as the float clip it was made from, whose samples it converts
// itself, out-of-range and non-finite ones included, and play it as long.
TEST(Mixer, APackedClipSoundsExactlyAsTheFloatClipItWasMadeFrom) {
    auto made = std::make_shared<sr::AudioClip>(*periodic("tone", 330.0f, 0.25f, 3, 1.3f));  // peaks past full scale
    made->samples[100] = kNaN;
    made->samples[200] = std::numeric_limits<float>::infinity();
    const sr::ClipRef packed = sr::packClip(made);
    ASSERT_TRUE(packed->samples.empty());
    ASSERT_EQ(packed->frames(), made->samples.size());
    EXPECT_FLOAT_EQ(packed->length(), made->length());

    std::vector<float> heard[2];
    bool finished[2] = {};
    const sr::ClipRef clips[2] = {made, packed};
    for (int k = 0; k < 2; ++k) {
        OfflineMix m;
        REQUIRE_OFFLINE_MIX(m);
        auto& s = m.source("src", clips[k], 0.8f);
        s.pitch = 1.25f;
        s.play();
        m.run(0.3f);  // the clip ends in here at that pitch
        heard[k] = m.heard;
        finished[k] = !s.isPlaying();
    }
    EXPECT_GT(rms(heard[0], 0, heard[0].size()), 0.1f);
    EXPECT_EQ(heard[1], heard[0]);
    EXPECT_TRUE(finished[0] && finished[1]);
}
