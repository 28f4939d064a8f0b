// The screen fades as the game builds them: the cycle that hides a transition
// (darken, hold, clear, with the busy flag up throughout) and the start-up fade.
#include <gtest/gtest.h>

#include <cmath>

#include "content/ui/ScreenFades.h"
#include "menu/BlackImage.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "state/SharedState.h"
#include "vehicle/ButtonManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Fades {
    sr::Engine engine;
    sr::Scene& scene = engine.scene();
    sr::SceneObject& canvas = scene.create("Canvas");
    content::ScreenFades fades;
    int frame = 0;

    Fades() {
        resetSharedState();
        canvas.add<sr::UiCanvas>();
        fades = content::buildScreenFades(canvas);
    }
    ~Fades() { resetSharedState(); }

    BlackImage& fade() { return *fades.fade->get<BlackImage>(); }
    float opacity() { return fades.fade->get<sr::UiImage>()->color.a; }
    bool shown() { return fades.fade->shownSelf(); }
    float seconds() const { return static_cast<float>(frame) * kFrame; }
    void step() {
        engine.frame(kFrame);
        ++frame;
    }
    // What every caller does before it schedules its change.
    void startCycle() {
        BlackImage::black = false;
        fades.fade->show();
    }
};

// One cycle, frame by frame: when it first held black, how many holds it
// scheduled, whether the busy flag ever dropped before the end, and when it ended.
struct Cycle {
    float firstBlack = -1.0f, end = -1.0f;
    int holds = 0;
    bool busyThroughout = true;
};

Cycle follow(Fades& f, float restartAt = -1.0f) {
    Cycle c;
    bool held = false;
    for (int i = 0; i < 60 * 30 && c.end < 0.0f; ++i) {
        if (restartAt >= 0.0f && std::fabs(f.seconds() - restartAt) < kFrame / 2) f.startCycle();
        f.step();
        if (f.fade().premIn && !held) ++c.holds;
        held = f.fade().premIn;
        if (c.firstBlack < 0.0f && f.opacity() == 1.0f) c.firstBlack = f.seconds();
        if (!f.shown())
            c.end = f.seconds();
        else
            c.busyThroughout = c.busyThroughout && ButtonManager::buttonOk;
    }
    return c;
}

}  // namespace

TEST(ScreenFade, DarkensInAbout3Point7SecondsHoldsTwoAndClearsInAbout3Point7) {
    Fades f;
    f.scene.destroy(f.fades.startFade);  // the start-up fade has its own test
    f.startCycle();
    Cycle c = follow(f);
    EXPECT_NEAR(c.firstBlack, 3.7f, 0.1f) << "a 0.8/s blend from clear reaches 0.95";
    EXPECT_NEAR(c.end, 3.7f + 2.0f + 3.7f, 0.15f);
    EXPECT_EQ(c.holds, 1);
    EXPECT_TRUE(c.busyThroughout) << "ButtonManager::buttonOk stays up until the image is clear";

    // The end leaves everything as the next cycle needs it.
    EXPECT_FALSE(ButtonManager::buttonOk);
    EXPECT_FALSE(BlackImage::black);
    EXPECT_FALSE(f.fade().premIn);
    EXPECT_FALSE(f.shown());
    EXPECT_EQ(f.fades.fade->get<sr::UiImage>()->color, (sr::Color{0, 0, 0, 0}));
    const float first = c.end;
    f.frame = 0;
    f.startCycle();
    EXPECT_FLOAT_EQ(follow(f).end, first) << "the next cycle starts from a clear image";
}

TEST(ScreenFade, TheFrameThatFirstReaches95PercentSnapsToBlackAndSchedulesOneHold) {
    Fades f;
    f.scene.destroy(f.fades.startFade);
    f.startCycle();
    float before = 0.0f;
    while (f.opacity() < 1.0f && f.frame < 600) {
        before = f.opacity();
        f.step();
    }
    EXPECT_LT(before, 0.95f);
    EXPECT_EQ(f.opacity(), 1.0f);
    EXPECT_TRUE(f.fade().premIn);
    EXPECT_EQ(f.scene.pendingCalls(), 1u);
    for (int i = 0; i < 60; ++i) f.step();  // holding: nothing more is scheduled, nothing moves
    EXPECT_EQ(f.scene.pendingCalls(), 1u);
    EXPECT_EQ(f.opacity(), 1.0f);
}

// A second transition started during a cycle: while it darkens or holds, nothing
// changes and the cycle ends once, on time; while it clears, it darkens again from
// where it is, holds again and clears again.
TEST(ScreenFade, ASecondCallerDuringACycle) {
    struct Case {
        const char* phase;
        float at;  // s into the cycle
        int holds;
        bool later;
    } cases[] = {{"darkening", 1.0f, 1, false}, {"holding", 4.5f, 1, false}, {"clearing", 7.0f, 2, true}};
    float alone = 0.0f;
    {
        Fades f;
        f.scene.destroy(f.fades.startFade);
        f.startCycle();
        alone = follow(f).end;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        Fades f;
        f.scene.destroy(f.fades.startFade);
        f.startCycle();
        Cycle got = follow(f, c.at);
        EXPECT_EQ(got.holds, c.holds);
        EXPECT_TRUE(got.busyThroughout);
        if (c.later) {
            EXPECT_GT(got.end, alone + 2.0f) << "a hold of its own";
        } else {
            EXPECT_FLOAT_EQ(got.end, alone);
        }
        EXPECT_FALSE(ButtonManager::buttonOk);
        EXPECT_FALSE(BlackImage::black);
    }
}

TEST(ScreenFade, TheStartUpFadeClearsFromBlackAndRemovesItselfAtFivePercent) {
    Fades f;
    ASSERT_TRUE(f.fades.startFade->shownSelf());
    sr::UiImage* image = f.fades.startFade->get<sr::UiImage>();
    EXPECT_EQ(image->color, sr::Color::black());
    float last = 1.0f;
    while (f.scene.find(content::kStartFadeImageName) && f.frame < 600) {
        last = image->color.a;
        f.step();
    }
    EXPECT_EQ(f.scene.find(content::kStartFadeImageName), nullptr);
    EXPECT_NEAR(f.seconds(), 4.3f, 0.1f);
    EXPECT_GT(last, 0.05f) << "gone on the first tick at or below 5 %, not later";
    EXPECT_LE(last * (1.0f - 0.7f * kFrame), 0.05f);
    EXPECT_FALSE(ButtonManager::buttonOk) << "the start-up fade is no transition";
}

TEST(ScreenFade, BothImagesCoverTheScreenAboveEveryOtherCanvas) {
    Fades f;
    sr::SceneObject& other = f.scene.create("OtherCanvas");
    other.add<sr::UiCanvas>().sortOrder = 10;  // a panel canvas drawn above the interface
    f.step();
    const sr::UiCanvas* fadeCanvas = f.fades.fade->get<sr::UiRect>()->canvas();
    ASSERT_NE(fadeCanvas, nullptr);
    EXPECT_GT(fadeCanvas->sortOrder, other.get<sr::UiCanvas>()->sortOrder);
    const sr::Display& d = f.engine.display();
    for (sr::SceneObject* o : {f.fades.fade, f.fades.startFade}) {
        const sr::Rect r = o->get<sr::UiRect>()->screenRect();
        EXPECT_NEAR(r.x, 0.0f, 0.5f);
        EXPECT_NEAR(r.y, 0.0f, 0.5f);
        EXPECT_NEAR(r.width, static_cast<float>(d.width), 0.5f);
        EXPECT_NEAR(r.height, static_cast<float>(d.height), 0.5f);
    }
}
