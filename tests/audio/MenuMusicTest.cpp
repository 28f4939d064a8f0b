// The menu music, measured as a listener would check it: written to a WAV and
// read back, it is neither clipped nor offset, its energy is spread from the
// bass to the cymbals as a band's is, every bar is about as loud as the next,
// and it comes round without a click or a gap. Played as the menu plays it,
// it sits at an engine's level and a button's click stands out of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/sound/EngineSounds.h"
#include "content/sound/MenuMusic.h"
#include "content/sound/SoundDsp.h"
#include "content/sound/Sounds.h"
#include "support/AudioMeasure.h"
#include "OfflineMix.h"

using namespace audiotest;
namespace dsp = content::dsp;
namespace sounds = content::sounds;

namespace {

float dB(float ratio) { return 20.0f * std::log10(ratio); }

// 16-bit PCM mono, as any player opens it.
void writeWav(const std::string& path, const std::vector<float>& x, int rate) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(x.size() * 2);
    f.write("RIFF", 4);
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * 2));
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    for (float v : x) u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f))));
}

// The share of x's energy between lo and hi Hz (0: no edge), in dB: two
// second-order filters each side, run round the loop.
float bandDb(const std::vector<float>& x, float lo, float hi) {
    std::vector<float> y = x;
    for (int pass = 0; pass < 2; ++pass) {
        if (lo > 0) dsp::filterLoop(y, dsp::Biquad::highpass(lo));
        if (hi > 0) dsp::filterLoop(y, dsp::Biquad::lowpass(hi));
    }
    return dB(dsp::rms(y) / dsp::rms(x));
}

// A-weighted rms of every `n`-sample window of x.
std::vector<float> windowLevels(const std::vector<float>& x, size_t n) {
    std::vector<float> w = dsp::aWeighted(x), levels;
    for (size_t i = 0; i + n <= w.size(); i += n) levels.push_back(rms(w, i, i + n));
    return levels;
}

float median(std::vector<float> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

}  // namespace

TEST(MenuMusic, IsOneSharedLoopOfHalfAMinuteMadeTheSameEveryTime) {
    sr::ClipRef m = sounds::menuMusic();
    ASSERT_TRUE(m);
    EXPECT_EQ(m, sounds::menuMusic()) << "made once and shared";
    EXPECT_EQ(m->sampleRate, kRate);
    EXPECT_GE(m->length(), 20.0f);
    EXPECT_LE(m->length(), 40.0f);
    EXPECT_FLOAT_EQ(m->length(), sounds::kMenuMusicSeconds);
    EXPECT_EQ(sr::pcmOf(sounds::makeMenuMusic()->samples), m->pcm);
    // And the same in every run: a fixed number, not a second render in this
    // process (a deliberate change of the music updates it). Taken of the 16-bit
    // samples the game keeps and the mixer plays.
    EXPECT_NEAR(fingerprint(m->floats()), 4.768183, 5e-3);
}

TEST(MenuMusic, ReadBackFromAWavItIsUnclippedCentredBalancedAndEven) {
    const std::vector<float>& made = sounds::menuMusic()->floats();
    const std::string path = (std::filesystem::path(::testing::TempDir()) / "menu_music.wav").string();
    writeWav(path, made, kRate);
    Wav wav = readWav(path);
    std::filesystem::remove(path);
    ASSERT_TRUE(wav.ok());
    ASSERT_EQ(wav.mono.size(), made.size());
    const std::vector<float>& x = wav.mono;

    float peak = 0.0f;
    double sum = 0.0;
    for (float v : x) {
        ASSERT_TRUE(std::isfinite(v));
        peak = std::max(peak, std::fabs(v));
        sum += v;
    }
    EXPECT_LT(peak, 0.97f) << "room left below full scale: nothing clips";
    EXPECT_GT(peak, 0.25f);
    EXPECT_LT(std::fabs(sum / static_cast<double>(x.size())), 1e-3) << "a standing offset";
    EXPECT_LT(bandDb(x, 0, 15.0f), -30.0f) << "rumble below anything a speaker plays";

    // Shares of the energy, dB: the bass and kick on top, the guitars, organ and
    // lead close under them, the cymbals present but never hissing.
    struct Band {
        float lo, hi, min, max;
    } bands[] = {
        {40, 150, -13, -5}, {150, 400, -14, -6}, {400, 1000, -14, -6}, {1000, 2500, -16, -8},
        {2500, 6000, -21, -12}, {6000, 0, -24, -15},
    };
    for (const Band& b : bands) {
        float share = bandDb(x, b.lo, b.hi);
        EXPECT_GE(share, b.min) << b.lo << "-" << b.hi << " Hz is too thin";
        EXPECT_LE(share, b.max) << b.lo << "-" << b.hi << " Hz is too strong";
    }

    // Every bar (2.5 s) within 3 dB of the loudest: no part drops out or blares.
    std::vector<float> bars = windowLevels(x, x.size() / 12);
    ASSERT_EQ(bars.size(), 12u);
    auto [quiet, loud] = std::minmax_element(bars.begin(), bars.end());
    EXPECT_LT(dB(*loud / *quiet), 3.0f);
}

TEST(MenuMusic, ComesRoundWithoutAClickOrAGap) {
    const std::vector<float>& x = sounds::menuMusic()->floats();
    const long n = static_cast<long>(x.size());
    auto step = [&](long i) { return std::fabs(x[static_cast<size_t>((i + 1) % n)] - x[static_cast<size_t>(i % n)]); };
    // The join's step against every step of the clip: a click would stand out of them all.
    std::vector<float> steps(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) steps[static_cast<size_t>(i)] = step(i);
    std::nth_element(steps.begin(), steps.begin() + n * 99 / 100, steps.end());
    EXPECT_LE(step(n - 1), steps[static_cast<size_t>(n * 99 / 100)]);

    // The last and first 20 ms as loud as each other and as the clip's typical
    // moment: the ringing notes carry over the join.
    std::vector<float> around(x.end() - 882, x.end());
    around.insert(around.end(), x.begin(), x.begin() + 882);
    std::vector<float> both = windowLevels(around, 882);
    const float typical = median(windowLevels(x, 882));
    for (float level : both) {
        EXPECT_GT(level, 0.4f * typical);
        EXPECT_LT(level, 2.5f * typical);
    }
}

// Played looped at the menu's 0.8: about as loud as an idling engine, far under
// the finish tune, and a panel button's click (0.2) heard over it.
TEST(MenuMusic, SitsAtAnEnginesLevelAndUnderAClickThroughTheMixer) {
    const float music = 0.8f * dsp::loudness(sounds::menuMusic()->floats());
    float quietIdle = 1.0f, loudIdle = 0.0f;
    for (int v = 1; v <= content::engines::kVoices; ++v) {
        float idle = 0.9f * dsp::loudness(content::engines::loopSamples(v), 0.5f);
        quietIdle = std::min(quietIdle, idle);
        loudIdle = std::max(loudIdle, idle);
    }
    EXPECT_GT(dB(music / quietIdle), -3.0f);
    EXPECT_LT(dB(music / loudIdle), 3.0f);
    EXPECT_LT(dB(music / (0.75f * dsp::loudness(sounds::blues()->floats()))), -10.0f);

    OfflineMix m;
    REQUIRE_OFFLINE_MIX(m);
    sr::AudioSource& menu = m.source("MenuScreen", sounds::menuMusic(), 0.8f, true);
    sr::AudioSource& buttons = m.source("Buttons", nullptr, 0.2f);
    menu.play();
    const size_t from = m.run(1.0f);
    buttons.playOneShot(sounds::click());
    const size_t at = m.run(0.5f);
    std::vector<float> alone(m.heard.begin() + static_cast<long>(from), m.heard.begin() + static_cast<long>(at));
    std::vector<float> withClick(m.heard.begin() + static_cast<long>(at), m.heard.end());
    const float clickLevel = windowLevels(withClick, 441).front();  // the 10 ms the click starts in
    EXPECT_GT(dB(clickLevel / median(windowLevels(alone, 441))), 3.0f);
}
