// The frame-time readout: its smoothing of real frame time, its strip and font
// on screens of each height, its text, and its place in the assembled game.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "content/GameScene.h"
#include "menu/FPS.h"
#include "platform/Engine.h"
#include "platform/Overlay.h"
#include "platform/Scene.h"
#include "state/SharedState.h"

namespace {

// Holds a fresh engine with one FPS component in its scene. The engine must stay declared before
// the reference, because members initialise in declaration order and the reference is taken from
// the engine's scene.
struct Readout {
    sr::Engine engine;
    FPS& fps = engine.scene().create("FPS").add<FPS>();

    // Frames of `real` wall seconds each, with game time running at `gameScale` of it.
    void frames(int n, float real, float gameScale = 1.0f) {
        // The game step goes first and the wall-clock step second. At scale 0 the engine is told
        // that no game time passed while the real step keeps its full length.
        for (int i = 0; i < n; ++i) engine.frame(real * gameScale, real);
    }
    const sr::OverlayLabel* label() {
        // The readout is recognised by the " ms (" in its text, so a change of wording there makes
        // this return null.
        for (const sr::OverlayLabel& l : engine.overlay().labels())
            if (l.text.find(" ms (") != std::string::npos) return &l;
        return nullptr;
    }
};

TEST(FpsOverlay, SteadyFrameRateSettlesOnItsFrameTimeWhateverGameTimeDoes) {
    for (float scale : {1.0f, 0.25f, 0.0f}) {  // slow motion and a paused game count the same
        SCOPED_TRACE(scale);
        Readout r;
        // The average starts at 0 and closes a tenth of its gap each frame, so after 200 frames
        // about 0.9^200, or 7e-10, of the gap is left, far inside the tolerance.
        r.frames(200, 0.02f, scale);
        EXPECT_NEAR(r.fps.deltaTime, 0.02f, 1e-5f);
        ASSERT_NE(r.label(), nullptr);
        EXPECT_EQ(r.label()->text, "20.0 ms (50 fps)");
    }
}

TEST(FpsOverlay, OneLongFrameMovesTheAverageATenthOfTheWay) {
    Readout r;
    r.frames(300, 1.0f / 60.0f);
    const float before = r.fps.deltaTime;
    r.frames(1, 0.5f);  // a half-second stall
    // From about 0.0167 s the stall adds (0.5 - 0.0167) * 0.1, or roughly 0.048 s.
    EXPECT_NEAR(r.fps.deltaTime - before, (0.5f - before) * 0.1f, 1e-5f);
    EXPECT_EQ(r.label()->text, FPS::text(r.fps.deltaTime));
    // The first measured frame starts from nothing: a tenth of its length.
    Readout fresh;
    fresh.frames(1, 0.02f);
    EXPECT_NEAR(fresh.fps.deltaTime, 0.002f, 1e-7f);
}

TEST(FpsOverlay, FramesThatCannotBeAreLeftOutOfTheAverage) {
    FPS f;
    f.deltaTime = 0.02f;
    for (float bad : {-0.01f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        f.addFrame(bad);
        EXPECT_FLOAT_EQ(f.deltaTime, 0.02f) << bad;
    }
}

TEST(FpsOverlay, StripIsAFortiethOfTheScreenHighAcrossItsWidth) {
    struct Case {
        int w, h, font;
    };
    for (Case c : {Case{1920, 1080, 27}, {2400, 1080, 27}, {1280, 720, 18}, {800, 480, 12}, {1080, 2400, 60},
                   {100, 79, 1}, {10, 39, 0}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // Height divided by 40, rounded down: 1080 gives 27, 79 gives 1 and 39 gives 0. The
        // portrait case gives 60, so height counts even when it is the longer side.
        EXPECT_EQ(FPS::fontSize(c.h), c.font);
        Readout r;
        r.engine.display().width = c.w;
        r.engine.display().height = c.h;
        r.frames(1, 0.02f);
        const sr::OverlayLabel* l = r.label();
        // A label is required even for the 39-pixel screen, whose font size and strip height are
        // both 0.
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->style.fontSize, c.font);
        EXPECT_EQ(l->style.align, sr::TextAlign::UpperLeft);
        EXPECT_EQ(l->style.color, (sr::Color{0.9f, 0.9f, 0.9f, 1.0f}));
        EXPECT_EQ(l->x, 0.0f);
        EXPECT_EQ(l->y, 0.0f);
        EXPECT_EQ(l->width, static_cast<float>(c.w));
        EXPECT_EQ(l->height, static_cast<float>(c.font));
    }
}

TEST(FpsOverlay, TextHasOneDecimalOfMillisecondsAndWholeFramesPerSecond) {
    struct Case {
        float seconds;
        const char* text;
    };
    // The rate comes from the unrounded time: 1/49.6 s and 1/49.4 s both print as 20.2 ms, yet
    // round to 50 and 49 frames.
    for (Case c : {Case{1.0f / 60.0f, "16.7 ms (60 fps)"}, {0.02f, "20.0 ms (50 fps)"}, {0.1f, "100.0 ms (10 fps)"},
                   {1.0f / 144.0f, "6.9 ms (144 fps)"}, {2.5f, "2500.0 ms (0 fps)"},
                   {1.0f / 49.6f, "20.2 ms (50 fps)"}, {1.0f / 49.4f, "20.2 ms (49 fps)"},
                   {0.0f, "0.0 ms (-- fps)"},           // nothing measured yet: no infinite rate
                   {-1.0f, "0.0 ms (-- fps)"}}) {
        EXPECT_EQ(FPS::text(c.seconds), c.text) << c.seconds;
    }
}

TEST(FpsOverlay, TheAssembledGameShowsItInTheCorner) {
    resetSharedState();
    {
        sr::Engine engine;
        content::assembleGame(engine);
        engine.frame(1.0f / 60.0f);
        sr::SceneObject* o = engine.scene().find("FPS");
        ASSERT_NE(o, nullptr);
        ASSERT_NE(o->get<FPS>(), nullptr);
        bool drawn = false;
        for (const sr::OverlayLabel& l : engine.overlay().labels())
            drawn = drawn || (l.text == FPS::text(o->get<FPS>()->deltaTime) && l.x == 0.0f && l.y == 0.0f);
        EXPECT_TRUE(drawn);
    }
    // The inner block has already destroyed the engine, so the shared state is reset with no game
    // objects left, ready for the next test.
    resetSharedState();
}

}  // namespace
