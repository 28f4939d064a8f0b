// Pointer dispatch through the real UI system: several fingers at once, clicks,
// what lies on top, captures whose control goes away, faults in bound operations,
// controls by name.
#include <gtest/gtest.h>

#include "UiFixture.h"

using namespace sr;

// Each finger keeps the control it pressed until it lifts, wherever it moves meanwhile. The two
// gestures are interleaved to show that neither finger's events reach the other's control.
TEST(UiDispatch, GasHeldByOneFingerWhileAnotherSteers) {
    UiScene s;
    UiButton& gas = s.widget<UiButton>("Gas", {200, 100}, {160, 160});
    UiSlider& steer = s.widget<UiSlider>("SteerSlider", {900, 100}, {400, 60});  // x 700..1100
    steer.minValue = -1;
    std::vector<float> steering;
    int steerReleases = 0;
    steer.onValueChanged.add([&](float v) { steering.push_back(v); });
    steer.onRelease.add([&] { ++steerReleases; });
    ButtonEvents g(gas);
    s.frame();

    // This calls the system directly because s.down would also run a frame, and the count must be
    // read while the press is still queued.
    s.ui.pointerDown(1, {200, 100});
    EXPECT_EQ(g.press, 0) << "events wait for the input phase of the next frame";
    s.frame();
    EXPECT_EQ(g.press, 1);
    EXPECT_TRUE(gas.pressed());

    // The slider jumps to the pressed point and then follows the finger. With the range -1..1 over
    // x 700..1100, x 800 is a quarter of the way, so -1 + 0.25 * 2 = -0.5, and x 1000 gives 0.5.
    s.down(2, {800, 100});
    s.move(2, {1000, 120});
    EXPECT_EQ(steering, (std::vector<float>{-0.5f, 0.5f}));
    EXPECT_TRUE(steer.pressed());
    EXPECT_TRUE(gas.pressed());
    EXPECT_EQ(g.release, 0);

    // At x 1050 the slider would read 0.75 if it took this finger, so a value still at 0.5 shows
    // that it did not.
    s.move(1, {1050, 100});  // the gas finger slides over the slider: still the gas's
    EXPECT_FLOAT_EQ(steer.value(), 0.5f);

    s.up(2, {1000, 300});
    EXPECT_EQ(steerReleases, 1);
    EXPECT_FALSE(steer.pressed());
    EXPECT_TRUE(gas.pressed());
    EXPECT_EQ(g.release, 0);

    s.up(1, {210, 90});
    EXPECT_EQ(g.release, 1);
    EXPECT_EQ(g.click, 1);
    EXPECT_FALSE(gas.pressed());
    EXPECT_EQ(steerReleases, 1);
}

TEST(UiDispatch, AClickNeedsTheReleaseOverTheButton) {
    UiScene s;
    UiButton& b = s.widget<UiButton>("Again", {300, 300}, {100, 50});
    ButtonEvents e(b);
    s.frame();

    s.down(1, {300, 300});
    s.move(1, {600, 600});
    s.up(1, {600, 600});
    EXPECT_EQ(e.press, 1);
    EXPECT_EQ(e.release, 1) << "the release fires wherever the finger lifts";
    EXPECT_EQ(e.click, 0);

    // What counts is where the finger lifts, not where it has been: the button covers x 250..350
    // and y 275..325, so ending at (310, 310) clicks despite the detour.
    s.down(1, {300, 300});
    s.move(1, {600, 600});
    s.move(1, {310, 310});
    s.up(1, {310, 310});
    EXPECT_EQ(e.click, 1);

    b.interactable = false;
    s.tapAt({300, 300});
    EXPECT_EQ(e.press, 2);
    EXPECT_EQ(e.click, 1);
}

TEST(UiDispatch, WhatLiesOnTopGetsThePress) {
    UiScene s;
    const Vec2 p{400, 400};
    UiButton& first = s.widget<UiButton>("First", p, {100, 100});
    UiButton& inner = s.widget<UiButton>("Inner", {50, 50}, {60, 60}, &first.object());  // centred in First
    UiButton& second = s.widget<UiButton>("Second", p, {100, 100});
    s.frame();
    EXPECT_EQ(s.ui.hitTest(p), &second) << "a later sibling is above the earlier one's children";
    second.object().hide();
    EXPECT_EQ(s.ui.hitTest(p), &inner) << "a child is above its parent";
    inner.interactable = false;
    EXPECT_EQ(s.ui.hitTest(p), &first) << "a disabled control without a picture lets presses through";
    // The picture takes part once a frame has run. The press then stops at it and is not handed on
    // to First, although First is Inner's parent and enabled.
    inner.object().add<UiImage>();
    s.frame();
    EXPECT_EQ(s.ui.hitTest(p), nullptr) << "a disabled button's picture swallows the press";
    inner.object().hide();

    // Cover is a later child of the canvas and spans 250..550 both ways, so it hides First
    // completely. It belongs to no control, so the hit test finds nothing to press while it
    // blocks.
    UiImage& cover = s.widget<UiImage>("Cover", p, {300, 300});
    s.frame();
    EXPECT_EQ(s.ui.hitTest(p), nullptr);
    ButtonEvents e(first);
    s.tapAt(p);
    EXPECT_EQ(e.press, 0);
    cover.raycastTarget = false;
    EXPECT_EQ(s.ui.hitTest(p), &first);
    cover.raycastTarget = true;
    cover.object().hide();
    EXPECT_EQ(s.ui.hitTest(p), &first);

    // Unlike Cover, this picture sits under an enabled button, so a hit on it counts for that
    // button.
    s.widget<UiImage>("Icon", {50, 50}, {20, 20}, &first.object());
    s.frame();
    EXPECT_EQ(s.ui.hitTest(p), &first) << "a button's own icon presses the button";

    SceneObject& popup = s.engine.scene().create("Popup");
    UiCanvas& top = popup.add<UiCanvas>();
    top.sortOrder = 1;
    UiButton& ok = s.widget<UiButton>("Ok", p, {50, 50}, &popup);
    s.frame();
    EXPECT_EQ(s.ui.hitTest(p), &ok) << "the canvas with the higher sort order is above";
    top.sortOrder = -1;
    EXPECT_EQ(s.ui.hitTest(p), &first);
}

TEST(UiDispatch, ACapturedControlThatGoesAwayLetsGoQuietly) {
    UiScene s;
    UiButton& gas = s.widget<UiButton>("Gas", {200, 100}, {160, 160});
    UiSlider& steer = s.widget<UiSlider>("SteerSlider", {900, 100}, {400, 60});
    int steerEvents = 0;
    steer.onValueChanged.add([&](float) { ++steerEvents; });
    steer.onRelease.add([&] { ++steerEvents; });
    ButtonEvents g(gas);
    s.frame();

    s.down(1, {800, 100});
    s.down(2, {200, 100});
    // The press at x 800 may already have reported a value, so the counter is cleared to see just
    // what arrives after the slider is destroyed.
    steerEvents = 0;
    s.engine.scene().destroy(&steer.object());
    s.move(1, {1000, 100});
    s.up(1, {1000, 100});
    EXPECT_EQ(steerEvents, 0);
    EXPECT_EQ(s.engine.faultCount(), 0);
    EXPECT_TRUE(gas.pressed()) << "the other finger still holds the gas";
    s.up(2, {200, 100});
    EXPECT_EQ(g.release, 1);

    // Hidden while held: the press is dropped, no release arrives, and the
    // next press after showing it again starts afresh.
    s.down(3, {200, 100});
    gas.object().hide();
    s.frame();
    EXPECT_FALSE(gas.pressed());
    gas.object().show();
    // Finger 3 lifts over the button now shown again, but its hold ended with the hiding, so the
    // count stays at the one release from finger 2.
    s.up(3, {200, 100});
    EXPECT_EQ(g.release, 1);
    s.down(4, {200, 100});
    EXPECT_TRUE(gas.pressed());
    s.up(4, {200, 100});
    EXPECT_FALSE(gas.pressed());
    EXPECT_EQ(g.release, 2);
}

TEST(UiDispatch, AFaultInABoundOperationIsLoggedAndTheNextEventStillArrives) {
    UiScene s;
    UiButton& b = s.widget<UiButton>("Garage", {300, 300}, {100, 50});
    // The Ref outlives its slider and is copied into the handler below, so using it during
    // dispatch raises the fault this test needs.
    Ref<UiSlider> gone(&s.widget<UiSlider>("Old", {600, 600}, {10, 10}));
    s.engine.scene().destroy(&gone->object());
    b.onPress.add([gone] { gone->setValue(1); });
    ButtonEvents e(b);
    s.frame();
    // Press and release are queued together and delivered in one frame, so the release and the
    // click come after the fault within that same frame.
    s.tapAt({300, 300});
    EXPECT_EQ(s.engine.faultCount(), 1);
    EXPECT_EQ(e.release, 1);
    EXPECT_EQ(e.click, 1);
    EXPECT_EQ(s.logLines.size(), 1u);
}

TEST(UiDispatch, ControlsAreFoundByObjectNameWhileLive) {
    UiScene s;
    UiButton& play = s.widget<UiButton>("Game", {300, 300}, {100, 50});
    s.widget<UiSlider>("Percep", {600, 300}, {100, 20});
    EXPECT_EQ(s.ui.control("Game"), nullptr) << "not created before its first frame";
    s.frame();
    EXPECT_EQ(s.ui.control("Game"), &play);
    EXPECT_EQ(s.ui.controls().size(), 2u);
    // Hiding or destroying a control takes it off the list at once, without waiting for a frame.
    play.object().hide();
    EXPECT_EQ(s.ui.control("Game"), nullptr);
    EXPECT_EQ(s.ui.controls().size(), 1u);
    s.engine.scene().destroy(s.engine.scene().find("Percep"));
    EXPECT_TRUE(s.ui.controls().empty());
    EXPECT_EQ(s.ui.control("Nothing"), nullptr);
}
