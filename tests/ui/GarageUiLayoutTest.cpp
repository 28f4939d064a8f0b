// The garage's screen on phones held sideways, at 2400x1080, 1920x1080, 1280x720
// and 800x480, in both languages: thumb-sized controls, none over another (the
// info panel pushed up or pulled down), pressed where drawn, every text in its box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/text/TextLayout.h"
#include "platform/text/Utf8.h"
#include "race/TrackDescriptions.h"
#include "content/ui/TuningUi.h"
#include "garage/Tunning.h"
#include "support/GarageGame.h"
#include "support/TextFixture.h"

using garagetest::GarageGame;

namespace {

// Lays out one running garage per language at a series of screen sizes and measures the result.
// Sizes given in canvas units, such as the thumb minimum, are multiplied by the canvas scale
// factor f before they are compared with screen rectangles in pixels. Each pass checks the garage
// with its info panel pushed up, then pulled down, then with the track panel open. The same game
// serves the next size, so a pass has to undo what it changed: the panel position, the car number
// and the open track panel.
constexpr float kThumb = 60.0f;  // canvas units

bool overlap(const sr::Rect& a, const sr::Rect& b) {
    // Right edge of the shared strip minus its left edge: spans 0..10 and 10..20 give 0, and spans
    // further apart give a negative number. An empty rectangle therefore overlaps nothing.
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0.01f && h > 0.01f;
}
bool inside(const sr::Rect& in, const sr::Rect& out) {
    return in.x >= out.x - 0.01f && in.y >= out.y - 0.01f && in.x + in.width <= out.x + out.width + 0.01f &&
           in.y + in.height <= out.y + out.height + 0.01f;
}
sr::Rect clip(const sr::Rect& r, const sr::Rect& screen) {
    const float x0 = std::max(r.x, screen.x), y0 = std::max(r.y, screen.y);
    // A rectangle with y -300 and height 360 on a screen starting at 0 keeps y 0 to 60, so height
    // 60. With no shared part the difference is negative and the size becomes 0.
    const float x1 = std::min(r.x + r.width, screen.x + screen.width), y1 = std::min(r.y + r.height, screen.y + screen.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Whether the text fits the rect at its drawn size, or (best fit) at a size no smaller than its least.
bool fits(const sr::UiText& t, const sr::Rect& r, float f) {
    const std::u32string text = sr::text::decodeUtf8(t.text);
    // The box starts at 0,0 because only its width and height matter for fitting, not where it
    // lies on the screen.
    const sr::text::TextBox box{0, 0, r.width, r.height};
    sr::text::FontFace* face = uitest::gameFonts().face(t.bold);
    // Font sizes are in canvas units: size 22 at f 1.5 is laid out at 33 px.
    int px = static_cast<int>(std::lround(t.fontSize * f));
    // Best fit takes the scaled font size as its upper limit and the scaled minimum as its lower
    // one. The layout below still decides, so text too big even at the chosen size is reported as
    // not fitting.
    if (t.bestFit) px = sr::text::bestFitSize(face, text, px, static_cast<int>(std::lround(t.minFontSize * f)), box, t.wrap);
    return sr::text::layoutText(face, std::u32string_view(text), px, box, sr::text::alignmentOf(t.alignment), t.wrap).fits;
}

}  // namespace

// The parameter is the language index handed to the game: 0 English, 1 Russian.
class GarageUiLayout : public ::testing::TestWithParam<int> {};

TEST_P(GarageUiLayout, ThumbSizedControlsApartWithTextsInTheirBoxes) {
    ASSERT_TRUE(uitest::gameFonts().available()) << "DejaVu Sans not found (fonts-dejavu-core)";
    const int lng = GetParam();
    GarageGame g(1280, 720, lng);
    g.enterGarage();
    struct Screen { int w, h; };
    for (const Screen sc : {Screen{2400, 1080}, Screen{1920, 1080}, Screen{1280, 720}, Screen{800, 480}}) {
        g.engine.display().width = sc.w;
        g.engine.display().height = sc.h;
        // The new display size needs a frame before the scale factor and the rectangles are read.
        g.frame();
        const std::string at = std::to_string(sc.w) + "x" + std::to_string(sc.h) + (lng ? " ru" : " en");
        const float f = g.widget<sr::UiCanvas>("Canvas").scaleFactor();
        const sr::Rect screen{0, 0, static_cast<float>(sc.w), static_cast<float>(sc.h)};
        auto box = [&](const char* name) { return g.widget<sr::UiRect>(name).screenRect(); };

        // Pressed where drawn, and big enough for a thumb.
        for (const char* name : {"LeaveGarageButton", "SelectMapButton", "ExitMenuButton", "CarButton1", "CarButton2", "CarButton3", "CarButton4"}) {
            const sr::Rect r = box(name);
            EXPECT_TRUE(inside(r, screen)) << at << " " << name;
            EXPECT_GE(std::min(r.width, r.height), kThumb * f - 0.01f) << at << " " << name;
            // The topmost control at the centre must be this one; another control lying over it
            // would be returned instead.
            EXPECT_EQ(g.ui.hitTest(r.center()), g.ui.control(name)) << at << " " << name;
        }
        // Only the strip of the panel still on the screen can be pressed, so the checks use that
        // part and not the whole rectangle.
        const sr::Rect handle = clip(box("CarInfoPanel"), screen);
        EXPECT_GE(handle.height, kThumb * f - 0.01f) << at << " the pushed-up panel's handle";
        EXPECT_EQ(g.ui.hitTest(handle.center()), g.ui.control("CarInfoPanel")) << at;

        // Pushed up, then pulled down: the panel leaves the leave and track buttons free.
        const std::vector<std::pair<const char*, sr::Rect>> rest{{"LeaveGarageButton", box("LeaveGarageButton")},
                                                                {"SelectMapButton", box("SelectMapButton")},
                                                                {"ExitMenuButton", box("ExitMenuButton")},
                                                                {"CarSelectPanel", box("CarSelectPanel")},
                                                                {"CarInfoPanel", handle}};
        // Starting j at i + 1 compares each pair once: five rectangles make ten pairs.
        for (size_t i = 0; i < rest.size(); ++i)
            for (size_t j = i + 1; j < rest.size(); ++j)
                EXPECT_FALSE(overlap(rest[i].second, rest[j].second)) << at << " " << rest[i].first << " and " << rest[j].first;
        auto& panel = g.widget<sr::UiRect>("CarInfoPanel");
        // Kept so that the panel can be put back before the track panel is checked.
        const sr::Vec2 pushedUp = panel.anchoredPosition;
        // No frame runs until the position is restored, so the garage's own per-frame code cannot
        // move the panel during these checks.
        panel.anchoredPosition = {pushedUp.x, g.garage->downPanel - 10};
        const sr::Rect down = clip(panel.screenRect(), screen);
        EXPECT_FALSE(overlap(down, box("LeaveGarageButton"))) << at;
        EXPECT_FALSE(overlap(down, box("SelectMapButton"))) << at;
        EXPECT_FALSE(overlap(down, box("ExitMenuButton"))) << at;
        EXPECT_TRUE(inside(box("CarDescription"), screen)) << at << " the description shows whole";
        EXPECT_TRUE(inside(box("TuningArea"), screen)) << at << " so do the tuning controls";
        EXPECT_GE(box("TuningArea").width, content::kTuningAreaMinSize.x * f - 0.01f) << at;
        EXPECT_GE(box("TuningArea").height, content::kTuningAreaMinSize.y * f - 0.01f) << at;
        EXPECT_FALSE(overlap(box("CarDescription"), box("TuningArea"))) << at;
        Tunning& tuning = *g.named("ScriptObject").get<Tunning>();
        for (int k = 1; k <= 6; ++k) {
            // The car number is static and must be set before wiewOp, which refreshes the
            // description for that car.
            Garage::numCarGame = k;
            tuning.wiewOp();
            EXPECT_TRUE(fits(g.widget<sr::UiText>("CarDescription"), box("CarDescription"), f)) << at << " car " << k;
        }
        Garage::numCarGame = 1;
        panel.anchoredPosition = pushedUp;

        for (const char* label : {"LeaveGarageLabel", "SelectMapLabel", "ExitMenuLabel", "CarNumber1"})
            EXPECT_TRUE(fits(g.widget<sr::UiText>(label), box(label), f)) << at << " " << label;

        // The track panel: its card on the screen, its parts apart, every track's name and description in its box.
        g.garage->invoke("buttonMapOpen");
        // The opened panel gets a frame before its rectangles are read.
        g.frame();
        const sr::Rect card = box("MapPanelCard");
        EXPECT_TRUE(inside(card, screen)) << at;
        const char* parts[] = {"MapPanelTitle", "MapDropdown", "RoadDescription", "MapPanelClose"};
        for (const char* p : parts) EXPECT_TRUE(inside(box(p), card)) << at << " " << p;
        for (size_t i = 0; i < 4; ++i)
            for (size_t j = i + 1; j < 4; ++j) EXPECT_FALSE(overlap(box(parts[i]), box(parts[j]))) << at << " " << parts[i] << " and " << parts[j];
        for (const char* p : {"MapDropdown", "MapPanelClose"}) {
            EXPECT_GE(std::min(box(p).width, box(p).height), kThumb * f - 0.01f) << at << " " << p;
            EXPECT_EQ(g.ui.hitTest(box(p).center()), g.ui.control(p)) << at << " " << p;
        }
        // The same point hit the leave button earlier in this pass; with the track panel open it
        // must reach no control.
        EXPECT_EQ(g.ui.hitTest(box("LeaveGarageButton").center()), nullptr) << at << " the shade takes presses outside the card";
        for (const char* label : {"MapPanelTitle", "MapPanelCloseLabel"})
            EXPECT_TRUE(fits(g.widget<sr::UiText>(label), box(label), f)) << at << " " << label;
        auto& road = g.widget<sr::UiText>("RoadDescription");
        auto& list = g.widget<sr::UiDropdown>("MapDropdown");
        const sr::Rect d = box("MapDropdown");
        // The closed list's text size and margins follow from its height, already in pixels, so f
        // is not applied again. A 400 x 60 px list gives a pad of 18, a 30 px font and 400 - 18 -
        // 60 = 322 px for the name, on one line.
        const float pad = d.height * 0.3f;
        const int px = static_cast<int>(std::lround(d.height * 0.5f));
        for (int k = 0; k < 6; ++k) {
            // The text is written straight into the label, so every description is measured
            // without choosing the track.
            road.text = std::string(kTrackDescriptions[static_cast<size_t>(k)].pick(lng));
            EXPECT_TRUE(fits(road, box("RoadDescription"), f)) << at << " track " << k;
            const std::u32string name = sr::text::decodeUtf8(list.options[static_cast<size_t>(k)]);
            const sr::text::TextBox closed{0, 0, d.width - pad - d.height, d.height};
            EXPECT_TRUE(sr::text::layoutText(uitest::gameFonts().regular(), std::u32string_view(name), px, closed, {}, false).fits)
                << at << " " << list.options[static_cast<size_t>(k)];
            // The option rectangles are read without opening the list.
            EXPECT_TRUE(inside(list.optionScreenRect(k), screen)) << at << " option " << k;
        }
        // Left open, the panel would still take the presses that the next screen size expects on
        // the garage buttons.
        g.garage->invoke("buttonMapСlose");
        g.frame();
    }
}

INSTANTIATE_TEST_SUITE_P(Garage, GarageUiLayout, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& p) { return std::string(p.param ? "Russian" : "English"); });
