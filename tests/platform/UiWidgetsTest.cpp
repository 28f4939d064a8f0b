// Widget behaviour driven through the real UI system: taps from code, slider
// ranges and pointer positions, the dropdown's open list, drag areas.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "UiFixture.h"

using namespace sr;

TEST(UiWidgets, ATapFromCodeIsAWholePressUnlessTheButtonIsDisabled) {
    UiScene s;
    UiButton& b = s.widget<UiButton>("Game", {300, 300}, {100, 50});
    ButtonEvents e(b);
    // No frame has run and no pointer is used: tap() fires press, release and click itself before
    // it returns. On a disabled button it adds nothing, so the sum stays at 3.
    b.tap();
    EXPECT_EQ(e.press + e.release + e.click, 3);
    b.interactable = false;
    b.tap();
    EXPECT_EQ(e.press + e.release + e.click, 3);
}

TEST(UiWidgets, SliderKeepsItsValueInRangeAndReportsOnlyChanges) {
    UiScene s;
    UiSlider& slider = s.widget<UiSlider>("Percep", {600, 300}, {400, 40});
    std::vector<float> seen;
    slider.onValueChanged.add([&](float v) { seen.push_back(v); });

    // The default range is 0..1, so 5 is stored and reported as 1, and -2 as 0. The 0.3 is stored
    // without a report.
    slider.setValue(5);
    slider.setValue(1.5f);  // clamps to the same 1: no news
    slider.setValue(-2);
    slider.setValueWithoutNotify(0.3f);
    EXPECT_EQ(seen, (std::vector<float>{1, 0}));
    EXPECT_FLOAT_EQ(slider.value(), 0.3f);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.3f);

    // Clamping can't bring NaN into the range, so it is refused: the old value stays and one line
    // is logged.
    slider.setValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(slider.value(), 0.3f);
    EXPECT_EQ(s.logLines.size(), 1u);

    seen.clear();
    slider.minValue = 1;
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    // Rounding comes before the comparison with the old value: 3.4 gives 3, 3.2 gives 3 again and
    // is not reported, 3.6 gives 4, and 12.7 is held to 10.
    for (float v : {3.4f, 3.2f, 3.6f, 12.7f}) slider.setValue(v);
    EXPECT_EQ(seen, (std::vector<float>{3, 4, 10}));
}

TEST(UiWidgets, SliderValueFollowsThePointerAlongItsDirection) {
    UiScene s;
    UiSlider& slider = s.widget<UiSlider>("Tune", {600, 300}, {400, 40});  // x 400..800, y 280..320
    slider.maxValue = 10;
    s.frame();
    using D = UiSlider::Direction;
    struct Case { D dir; Vec2 at; float value; };
    // At x 500 the pointer is 100 of 400 units along, so 0.25 * 10 = 2.5, or 7.5 counted from the
    // other end. For the vertical directions y 290 is 10 of 40 units up from 280, which gives the
    // same pair.
    const Case cases[] = {
        {D::LeftToRight, {500, 300}, 2.5f}, {D::RightToLeft, {500, 300}, 7.5f},
        {D::LeftToRight, {300, 300}, 0.0f}, {D::LeftToRight, {900, 330}, 10.0f},  // beyond the ends
        {D::BottomToTop, {600, 290}, 2.5f}, {D::TopToBottom, {600, 290}, 7.5f},
    };
    for (const Case& c : cases) {
        slider.direction = c.dir;
        EXPECT_FLOAT_EQ(slider.valueAt(c.at), c.value) << static_cast<int>(c.dir) << " at " << c.at.x << "," << c.at.y;
    }

    // Turned a quarter left, a left-to-right slider grows upwards.
    slider.direction = D::LeftToRight;
    // The bar turns about its centre (600, 300) and now covers y 100..500, so y 400 is 0.75 along
    // and y 150 is 0.125. The second point lies beside the bar, but the finger still holds the
    // slider.
    slider.object().get<UiRect>()->rotation = 90;
    s.down(1, {600, 400});
    EXPECT_NEAR(slider.value(), 7.5f, 1e-4f);
    s.move(1, {650, 150});
    EXPECT_NEAR(slider.value(), 1.25f, 1e-4f);
    s.up(1, {650, 150});
}

TEST(UiWidgets, DropdownOpensPicksAndCloses) {
    UiScene s;
    UiDropdown& d = s.widget<UiDropdown>("TrackDropdown", {640, 400}, {300, 40});  // y 380..420
    d.options = {"Forest", "Quarry", "Dunes"};
    UiButton& under = s.widget<UiButton>("Under", {640, 320}, {300, 40});  // lies under option 1
    UiButton& far = s.widget<UiButton>("Far", {100, 100}, {100, 100});
    ButtonEvents u(under), f(far);
    std::vector<int> picks;
    d.onValueChanged.add([&](int i) { picks.push_back(i); });
    s.frame();

    s.tapAt({640, 400});
    ASSERT_TRUE(d.expanded());
    // Entries are as tall as the dropdown and hang from its lower edge at 380: entry 0 covers y
    // 340..380, entry 1 covers 300..340 and entry 2 covers 260..300.
    const Rect first = d.optionScreenRect(0);
    EXPECT_EQ(first.y, 340.0f);
    EXPECT_EQ(first.width, 300.0f);
    EXPECT_EQ(d.optionScreenRect(2).y, 260.0f);

    s.tapAt({640, 320});
    EXPECT_EQ(picks, std::vector<int>{1});
    EXPECT_FALSE(d.expanded());
    EXPECT_EQ(u.press, 0) << "the open list lies above the button";
    s.tapAt({640, 320});
    EXPECT_EQ(u.click, 1) << "closed again, the button is reachable";

    s.tapAt({640, 400});
    s.tapAt({640, 320});  // the entry already chosen
    EXPECT_EQ(picks, std::vector<int>{1});
    s.tapAt({640, 400});
    s.tapAt({100, 100});
    EXPECT_FALSE(d.expanded());
    EXPECT_EQ(f.press, 0) << "a press beside the open list only closes it";
    s.tapAt({640, 400});
    s.tapAt({640, 400});
    EXPECT_FALSE(d.expanded()) << "a press on the dropdown itself closes it";

    s.tapAt({640, 400});
    d.object().hide();
    s.frame();
    d.object().show();
    s.frame();
    EXPECT_FALSE(d.expanded()) << "hiding the panel takes the open list with it";

    // With three entries, 7 is held to 2 and reported, which adds the 2 to picks, while -1 becomes
    // 0 without a report. The log holds two lines after these two values.
    d.setValue(7);
    EXPECT_EQ(d.value(), 2);
    d.setValueWithoutNotify(-1);
    EXPECT_EQ(d.value(), 0);
    EXPECT_EQ(picks, (std::vector<int>{1, 2}));
    EXPECT_EQ(s.logLines.size(), 2u);

    d.interactable = false;
    s.tapAt({640, 400});
    EXPECT_FALSE(d.expanded());
}

TEST(UiWidgets, DropdownNearTheBottomOpensUpwards) {
    UiScene s;
    UiDropdown& d = s.widget<UiDropdown>("AxleDropdown", {640, 60}, {300, 40});  // y 40..80
    d.options = {"Front", "Rear", "Both"};
    s.frame();
    // Three entries need 120 units and there are 40 below the dropdown, so the list stands on its
    // top edge at 80. Entry 2 is the lowest, at 80..120, where the tap at y 100 lands.
    EXPECT_EQ(d.optionScreenRect(0).y, 160.0f);  // first entry on top, as below
    EXPECT_EQ(d.optionScreenRect(2).y, 80.0f);
    s.tapAt({640, 60});
    s.tapAt({640, 100});
    EXPECT_EQ(d.value(), 2);
}

TEST(UiWidgets, DragAreaTracksEachFingerPastItsThreshold) {
    UiScene s;
    UiDragArea& area = s.widget<UiDragArea>("ViewDrag", {640, 360}, {1280, 720});
    std::vector<std::string> seen;
    auto record = [&](const char* what) {
        return [&seen, what](const PointerEvent& e) {
            std::string line = what + std::to_string(e.pointerId);
            if (e.delta.x != 0 || e.delta.y != 0)
                line += " " + std::to_string(std::lround(e.delta.x)) + "," + std::to_string(std::lround(e.delta.y));
            seen.push_back(line);
        };
    };
    area.onPointerDown.add(record("down"));
    area.onBeginDrag.add(record("begin"));
    area.onDrag.add(record("drag"));
    area.onEndDrag.add(record("end"));
    area.onPointerUp.add(record("up"));
    s.frame();

    s.down(1, {100, 100});
    s.move(1, {103, 100});  // inside the 5-pixel threshold
    s.down(2, {600, 600});
    // Now 6 pixels from the press, the finger starts a drag. The delta is counted from its last
    // position, x 103, not from the press, so begin and drag both carry 3,0.
    s.move(1, {106, 100});
    s.move(2, {601, 601});
    s.move(1, {110, 104});
    EXPECT_TRUE(area.dragging(1));
    EXPECT_FALSE(area.dragging(2));
    s.up(1, {110, 104});
    s.move(2, {620, 600});
    s.up(2, {620, 600});
    s.down(3, {50, 50});
    // A shift of 2 pixels is short of the threshold, so no drag began and the lift brings no end
    // event, just the up with its delta of 2,0.
    s.up(3, {52, 50});
    EXPECT_EQ(seen, (std::vector<std::string>{"down1", "down2", "begin1 3,0", "drag1 3,0", "drag1 4,4", "end1", "up1",
                                              "begin2 19,-1", "drag2 19,-1", "end2", "up2", "down3", "up3 2,0"}));
}
