// Every window shape a player may have, from a 4:3 tablet to a 21:9 phone held
// sideways and a phone held upright: the race controls and the garage screen on
// the screen, the driving controls under the thumbs, nothing over anything else,
// no panel wider than the screen, and the speed dial's scale where its needle reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "camera/CamMove.h"
#include "content/ui/DriverControlsUi.h"
#include "menu/MenuScript.h"
#include "support/GarageGame.h"

using garagetest::GarageGame;

namespace {

// A thumb's reach from the side of the screen it rests on: the driving controls'
// centres within 30% of the screen width of their edge and the whole control
// within 40%, in the lower 60% of the height; the corner buttons within 30% of the width of
// their side and 25% of the height of the top.
constexpr float kReachCentre = 0.30f, kReachWhole = 0.40f, kBottomBand = 0.60f, kTopBand = 0.25f;

bool overlap(const sr::Rect& a, const sr::Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0.01f && h > 0.01f;
}
bool inside(const sr::Rect& in, const sr::Rect& out) {
    return in.x >= out.x - 0.01f && in.y >= out.y - 0.01f && in.x + in.width <= out.x + out.width + 0.01f &&
           in.y + in.height <= out.y + out.height + 0.01f;
}

struct Shape {
    int w, h;
    const char* what;
};
const Shape kShapes[] = {
    {1440, 1080, "4:3"}, {1920, 1080, "16:9"}, {2400, 1080, "20:9"}, {2520, 1080, "21:9"}, {1080, 2400, "upright phone"},
};

enum class Side { Left, Right };
// Where on the screen's height a control must lie: the lower band, the top band,
// or anywhere (the upright steering control spans the middle of the left edge).
enum class Band { Bottom, Top, Any };

}  // namespace

class WindowShapeLayout : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        game = new GarageGame(1280, 720, 0);
        game->enterGarage();
    }
    static void TearDownTestSuite() {
        delete game;
        game = nullptr;
    }
    static GarageGame* game;

    void resize(const Shape& s) {
        game->engine.display().width = s.w;
        game->engine.display().height = s.h;
        game->frame();
    }
    sr::Rect box(const char* name) { return game->widget<sr::UiRect>(name).screenRect(); }
    // What the rect covers as drawn, turned by its rotation about its pivot.
    sr::Rect drawnBox(const char* name) {
        const sr::UiRect& r = game->widget<sr::UiRect>(name);
        const sr::Rect s = r.screenRect();
        if (r.rotation == 0.0f) return s;
        const sr::Vec2 p{s.x + s.width * r.pivot.x, s.y + s.height * r.pivot.y};
        const float a = r.rotation * sr::kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const sr::Vec2 c : {sr::Vec2{s.x, s.y}, sr::Vec2{s.x + s.width, s.y}, sr::Vec2{s.x, s.y + s.height},
                                 sr::Vec2{s.x + s.width, s.y + s.height}}) {
            const sr::Vec2 d = c - p;
            const float x = p.x + d.x * cs - d.y * sn, y = p.y + d.x * sn + d.y * cs;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};
GarageGame* WindowShapeLayout::game = nullptr;

TEST_F(WindowShapeLayout, RaceControlsUnderTheThumbsOnEveryShape) {
    GarageGame& g = *game;
    // The race's groups shown as a run shows them, the garage's hidden.
    for (const char* o : {"PedalPanel", "SpeedDial", "SteeringSlider", "CameraModeButton"}) g.named(o).show();
    for (const char* o : {"CarSelectPanel", "CarInfoPanel", "LeaveGarageButton", "SelectMapButton"}) g.named(o).hide();
    // Both on-screen steering modes: along the bottom, and upright at the left edge.
    MenuScript& menu = *g.named("Menu").get<MenuScript>();
    for (const int mode : {1, 0}) {
        MenuScript::setRul = mode;
        menu.colorText();
        for (const Shape& s : kShapes) {
            resize(s);
            const std::string at = std::string(s.what) + " " + std::to_string(s.w) + "x" + std::to_string(s.h) +
                                   (mode == 1 ? " steering along the bottom" : " steering upright");
            const float W = static_cast<float>(s.w), H = static_cast<float>(s.h);
            const sr::Rect screen{0, 0, W, H};
            struct Reach { const char* name; Side side; Band band; };
            const Reach controls[] = {
                {"SteeringSlider", Side::Left, mode == 1 ? Band::Bottom : Band::Any},
                {"GasPedal", Side::Right, Band::Bottom},      {"BrakePedal", Side::Right, Band::Bottom},
                {"ReversePedal", Side::Right, Band::Bottom},  {"CameraModeButton", Side::Right, Band::Top},
                {"SensitivityButton", Side::Right, Band::Top},
            };
            std::vector<std::pair<const char*, sr::Rect>> placed;
            for (const Reach& c : controls) {
                const sr::Rect r = drawnBox(c.name);
                EXPECT_TRUE(inside(r, screen)) << at << " " << c.name << " off the screen";
                const float fromEdgeCentre = c.side == Side::Left ? r.center().x : W - r.center().x;
                const float fromEdgeFar = c.side == Side::Left ? r.x + r.width : W - r.x;
                EXPECT_LE(fromEdgeCentre, kReachCentre * W) << at << " " << c.name;
                if (c.band != Band::Top) {
                    EXPECT_LE(fromEdgeFar, kReachWhole * W) << at << " " << c.name;
                }
                if (c.band == Band::Bottom) {
                    EXPECT_LE(r.y + r.height, kBottomBand * H) << at << " " << c.name << " above the thumb's reach";
                }
                if (c.band == Band::Top) {
                    EXPECT_GE(r.y, (1.0f - kTopBand) * H) << at << " " << c.name << " below the top band";
                }
                EXPECT_EQ(g.ui.hitTest(r.center()), g.ui.control(c.name)) << at << " " << c.name;
                placed.emplace_back(c.name, r);
            }
            // What is drawn beside them: the throttle bar, the dial, the timer.
            for (const char* o : {"ThrottleBarFrame", "SpeedDial", "TimerText"}) {
                EXPECT_TRUE(inside(box(o), screen)) << at << " " << o;
                placed.emplace_back(o, box(o));
            }
            for (size_t i = 0; i < placed.size(); ++i)
                for (size_t j = i + 1; j < placed.size(); ++j)
                    EXPECT_FALSE(overlap(placed[i].second, placed[j].second)) << at << " " << placed[i].first << " and " << placed[j].first;
            for (const char* panel : {"SensitivityPanel", "FinishPanel", "ScreenMessage"})
                EXPECT_TRUE(inside(box(panel), screen)) << at << " " << panel << " wider or taller than the screen";
        }
    }
    for (const char* o : {"PedalPanel", "SpeedDial", "SteeringSlider", "CameraModeButton"}) g.named(o).hide();
    for (const char* o : {"CarSelectPanel", "CarInfoPanel", "LeaveGarageButton", "SelectMapButton"}) g.named(o).show();
}

TEST_F(WindowShapeLayout, GarageScreenOnEveryShape) {
    GarageGame& g = *game;
    for (const Shape& s : kShapes) {
        resize(s);
        const std::string at = std::string(s.what) + " " + std::to_string(s.w) + "x" + std::to_string(s.h);
        const sr::Rect screen{0, 0, static_cast<float>(s.w), static_cast<float>(s.h)};
        for (const char* c : {"LeaveGarageButton", "SelectMapButton", "ExitMenuButton"}) {
            EXPECT_TRUE(inside(box(c), screen)) << at << " " << c;
            EXPECT_EQ(g.ui.hitTest(box(c).center()), g.ui.control(c)) << at << " " << c;
        }
        // The car strip scrolls sideways: the band spans the screen, and at least
        // four cars show whole and answer a press where they are drawn.
        EXPECT_NEAR(box("CarSelectPanel").width, screen.width, 0.01f) << at;
        int whole = 0;
        for (int k = 1; k <= 6; ++k) {
            const std::string c = "CarButton" + std::to_string(k);
            const sr::Rect r = g.widget<sr::UiRect>(c).screenRect();
            if (!inside(r, screen)) continue;
            ++whole;
            EXPECT_EQ(g.ui.hitTest(r.center()), g.ui.control(c)) << at << " " << c;
        }
        EXPECT_GE(whole, 4) << at;
        EXPECT_FALSE(overlap(box("LeaveGarageButton"), box("SelectMapButton"))) << at;
        EXPECT_FALSE(overlap(box("ExitMenuButton"), box("SelectMapButton"))) << at;
        EXPECT_FALSE(overlap(box("ExitMenuButton"), box("LeaveGarageButton"))) << at;
        for (const char* c : {"LeaveGarageButton", "SelectMapButton", "ExitMenuButton"})
            EXPECT_FALSE(overlap(box(c), box("CarSelectPanel"))) << at << " " << c;
        for (const char* panel : {"CarSelectPanel", "CarDescription", "TuningArea"})
            EXPECT_LE(box(panel).width, screen.width + 0.01f) << at << " " << panel << " wider than the screen";

        g.garage->invoke("buttonMapOpen");
        g.frame();
        EXPECT_TRUE(inside(box("MapPanelCard"), screen)) << at;
        for (const char* c : {"MapDropdown", "MapPanelClose"})
            EXPECT_EQ(g.ui.hitTest(box(c).center()), g.ui.control(c)) << at << " " << c;
        g.garage->invoke("buttonMapСlose");
        g.frame();
    }
}

TEST(SpeedDialScale, EachNumberStandsWhereTheNeedleReadsItsSpeed) {
    GarageGame g;
    CamMove& rig = *g.named("Main Camera").get<CamMove>();
    const float step = g.engine.clock().physicsStep();
    const sr::Vec2 hub = g.widget<sr::UiRect>("SpeedDial").canvasRect().center();
    std::vector<sr::Rect> labels;
    for (int kmh = 0; kmh <= content::kSpeedDialTopKmh; kmh += 50) {
        const std::string name = "SpeedLabel" + std::to_string(kmh);
        EXPECT_EQ(g.widget<sr::UiText>(name).text, std::to_string(kmh));
        const sr::Vec2 d = g.widget<sr::UiRect>(name).canvasRect().center() - hub;
        const float a = rig.needleAngle(static_cast<float>(kmh) / 3.6f, step) * sr::kDeg2Rad;
        // The needle points up at 0 degrees and turns counter-clockwise.
        const sr::Vec2 needle{-std::sin(a), std::cos(a)};
        EXPECT_NEAR((d.x * needle.x + d.y * needle.y) / std::hypot(d.x, d.y), 1.0f, 1e-3f) << name;
        EXPECT_TRUE(inside(g.widget<sr::UiRect>(name).canvasRect(), g.widget<sr::UiRect>("SpeedDial").canvasRect())) << name;
        for (const sr::Rect& other : labels) EXPECT_FALSE(overlap(other, g.widget<sr::UiRect>(name).canvasRect())) << name;
        labels.push_back(g.widget<sr::UiRect>(name).canvasRect());
    }
    EXPECT_EQ(labels.size(), 5u);
    EXPECT_EQ(g.widget<sr::UiText>("SpeedUnit").text, "km/h");
    // The top of the scale is a sane way round the dial: not past the standstill mark.
    const float top = rig.needleAngle(content::kSpeedDialTopKmh / 3.6f, step);
    EXPECT_GT(top, rig.minAngle - 300.0f);
    EXPECT_LT(top, rig.minAngle);
}
