// The UI model's layout on a real engine and scene: canvas scaling, anchored
// and nested rects at two screen shapes, rotated hit tests.
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"

using namespace sr;

namespace {

void expectRect(const Rect& r, Rect want, const std::string& what) {
    EXPECT_NEAR(r.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(r.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(r.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(r.height, want.height, 1e-3f) << what;
}

}  // namespace

TEST(UiLayout, ScaleFactorBlendsWidthAndHeightInLogSpace) {
    UiScene s;
    struct Case { int w, h; float match, factor; };
    const Case cases[] = {
        {1280, 720, 0.5f, 1.0f},
        {2560, 1080, 0.0f, 2.0f},           // by width
        {2560, 1080, 1.0f, 1.5f},           // by height
        {2560, 1080, 0.5f, std::sqrt(3.0f)},  // geometric mean of 2 and 1.5
        {1080, 1920, 0.5f, 1.5f},           // portrait: sqrt(0.84375 * 2.667)
    };
    s.canvas.narrowestAspect = 0.0f;  // the blend alone
    for (const Case& c : cases) {
        s.engine.display().width = c.w;
        s.engine.display().height = c.h;
        s.canvas.matchWidthOrHeight = c.match;
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match);
        EXPECT_NEAR(s.canvas.scaleFactor(), c.factor, 1e-4f) << what;
        EXPECT_NEAR(s.canvas.size().x, c.w / c.factor, 1e-2f) << what;
        EXPECT_NEAR(s.canvas.size().y, c.h / c.factor, 1e-2f) << what;
    }
    s.engine.display().width = 0;  // a minimised window: no division by zero
    EXPECT_EQ(s.canvas.scaleFactor(), 1.0f);

    // Narrower than 16:9 (the default narrowest shape) the canvas keeps the
    // reference width; at 16:9 and wider the blend is untouched. Continuous at 16:9.
    s.canvas.narrowestAspect = 16.0f / 9.0f;
    s.canvas.matchWidthOrHeight = 0.5f;
    const Case narrow[] = {
        {1920, 1080, 0.5f, 1.5f},
        {2560, 1080, 0.5f, std::sqrt(3.0f)},
        {1440, 1080, 0.5f, 1.125f},    // 4:3: the blend would give 1.299, a canvas 1108 wide
        {1080, 1920, 0.5f, 0.84375f},  // upright: 1280 wide, 2276 tall
        {1000, 2400, 0.5f, 0.78125f},
    };
    for (const Case& c : narrow) {
        s.engine.display().width = c.w;
        s.engine.display().height = c.h;
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
        EXPECT_NEAR(s.canvas.scaleFactor(), c.factor, 1e-4f) << what;
        EXPECT_GE(s.canvas.size().x, 1280.0f - 0.01f) << what;
    }
}

// Each rect at a 1280x720 screen (canvas 1280x720, factor 1) and at a
// 1080x1920 portrait screen (canvas 720x1280, factor 1.5), match 0.5.
TEST(UiLayout, AnchoredRectsFollowTheCanvasAtTwoScreenShapes) {
    UiScene s;
    s.canvas.narrowestAspect = 0.0f;  // the plain blend, for round portrait numbers
    struct Case {
        const char* name;
        const char* parent;  // nullptr: directly under the canvas
        Vec2 aMin, aMax, pivot, sizeDelta, pos;
        Rect landscape, portrait;  // canvas units
    };
    const Case cases[] = {
        {"centre", nullptr, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 100}, {0, 0}, {590, 310, 100, 100}, {310, 590, 100, 100}},
        {"bottomLeft", nullptr, {0, 0}, {0, 0}, {0, 0}, {200, 50}, {10, 20}, {10, 20, 200, 50}, {10, 20, 200, 50}},
        {"topRight", nullptr, {1, 1}, {1, 1}, {1, 1}, {200, 50}, {-10, -20}, {1070, 650, 200, 50}, {510, 1210, 200, 50}},
        {"stretchMargins", nullptr, {0, 0}, {1, 1}, {.5f, .5f}, {-20, -40}, {0, 0}, {10, 20, 1260, 680}, {10, 20, 700, 1240}},
        {"bottomStrip", nullptr, {0, 0}, {1, 0}, {.5f, 0}, {0, 80}, {0, 10}, {0, 10, 1280, 80}, {0, 10, 720, 80}},
        {"band", nullptr, {.25f, .5f}, {.75f, .5f}, {0, 1}, {0, 60}, {5, 0}, {325, 300, 640, 60}, {185, 580, 360, 60}},
        {"rightColumn", nullptr, {1, 0}, {1, 1}, {1, .5f}, {120, -100}, {-20, 10}, {1140, 60, 120, 620}, {580, 60, 120, 1180}},
        // Inside "topRight": through a grouping object without a rect, and directly.
        {"inset", "topRight/group", {0, 0}, {1, 1}, {.5f, .5f}, {-10, -10}, {0, 0}, {1075, 655, 190, 40}, {515, 1215, 190, 40}},
        {"corner", "topRight", {0, 1}, {0, 1}, {0, 1}, {20, 20}, {0, 0}, {1070, 680, 20, 20}, {510, 1240, 20, 20}},
    };
    std::vector<UiRect*> rects;
    for (const Case& c : cases) {
        SceneObject* parent = c.parent ? s.engine.scene().find(c.parent) : nullptr;
        ASSERT_TRUE(!c.parent || parent) << c.name;
        UiRect& r = s.object(c.name, parent).add<UiRect>();
        r.anchorMin = c.aMin;
        r.anchorMax = c.aMax;
        r.pivot = c.pivot;
        r.sizeDelta = c.sizeDelta;
        r.anchoredPosition = c.pos;
        rects.push_back(&r);
        if (std::string(c.name) == "topRight") s.object("group", &r.object());
    }
    s.frame();

    for (size_t i = 0; i < std::size(cases); ++i) expectRect(rects[i]->canvasRect(), cases[i].landscape, cases[i].name);
    expectRect(rects[0]->screenRect(), {590, 310, 100, 100}, "centre on screen, factor 1");

    s.engine.display().width = 1080;
    s.engine.display().height = 1920;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Rect p = cases[i].portrait;
        expectRect(rects[i]->canvasRect(), p, cases[i].name);
        expectRect(rects[i]->screenRect(), {p.x * 1.5f, p.y * 1.5f, p.width * 1.5f, p.height * 1.5f}, cases[i].name);
    }
    EXPECT_TRUE(s.logLines.empty());
}

TEST(UiLayout, ARectWithNoCanvasAboveIsReportedOnce) {
    UiScene s;
    UiRect& stray = s.engine.scene().create("Stray").add<UiRect>();
    s.frame();
    s.frame();
    ASSERT_EQ(s.logLines.size(), 1u);
    EXPECT_NE(s.logLines[0].find("Stray"), std::string::npos);
    expectRect(stray.canvasRect(), {590, 310, 100, 100}, "laid out on the raw screen");
}

// A 200x20 bar whose pivot is its left end at the screen centre, turned 90
// degrees counter-clockwise: it now points straight up from (640, 360).
TEST(UiLayout, RotatedRectIsHitWhereItIsDrawn) {
    UiScene s;
    SceneObject& o = s.object("Needle");
    UiRect& r = o.add<UiRect>();
    r.pivot = {0, 0.5f};
    r.sizeDelta = {200, 20};
    UiButton& b = o.add<UiButton>();
    s.frame();
    EXPECT_TRUE(r.containsScreenPoint({740, 360}));
    EXPECT_FALSE(r.containsScreenPoint({640, 500}));

    r.rotation = 90;
    EXPECT_TRUE(r.containsScreenPoint({640, 500}));
    EXPECT_TRUE(r.containsScreenPoint({648, 555}));
    EXPECT_FALSE(r.containsScreenPoint({740, 360}));   // where it lay before turning
    EXPECT_FALSE(r.containsScreenPoint({640, 200}));   // turned about the pivot, not the centre
    EXPECT_FALSE(r.containsScreenPoint({740, 420}));   // where a turn about the centre would put it
    EXPECT_EQ(s.ui.hitTest({640, 500}), &b);
    EXPECT_EQ(s.ui.hitTest({740, 360}), nullptr);
}
