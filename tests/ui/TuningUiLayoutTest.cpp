// The tuning controls on phones held sideways, at 2400x1080, 1920x1080, 1280x720
// and 800x480, in both languages: every control is thumb-sized and lies inside
// its area, no two of them (nor any label) overlap, every text fits its box at
// the size it is drawn in, the axle names fit the selector and its open list,
// what is drawn at a control's centre is what a press there reaches, and the
// open help panel keeps the sliders from presses but not the help buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/RectChecks.h"
#include "support/TextFixture.h"
#include "support/TuningScene.h"
#include "garage/TunningTexts.h"
#include "menu/MenuScript.h"
#include "platform/text/TextLayout.h"
#include "platform/text/Utf8.h"

using tuningtest::TuningScene;

namespace {

using uitest::overlap;
using uitest::inside;

constexpr float kThumb = 60.0f;  // canvas units: the least side of anything pressed


// Every object below `root`, depth first.
void collect(sr::SceneObject& root, std::vector<sr::SceneObject*>& out) {
    for (sr::SceneObject* c : root.children()) {
        out.push_back(c);
        collect(*c, out);
    }
}
bool under(const sr::SceneObject* o, const sr::SceneObject* ancestor) {
    for (const sr::SceneObject* a = o->parent(); a; a = a->parent())
        if (a == ancestor) return true;
    return false;
}

// The text laid out in a screen rect as the UI pass draws it, at `px` pixels.
sr::text::TextLayout laidOut(const std::string& s, int px, const sr::Rect& r, sr::TextAnchor align, bool wrap, bool bold) {
    const sr::text::TextBox box{r.x, 0, r.width, r.height};
    return sr::text::layoutText(uitest::gameFonts().face(bold), std::string_view(s), px, box, sr::text::alignmentOf(align), wrap);
}

}  // namespace

TEST(TuningUiLayout, ThumbSizedControlsApartFromEachOtherWithTextsInTheirBoxes) {
    ASSERT_TRUE(uitest::gameFonts().available()) << "DejaVu Sans not found (fonts-dejavu-core)";
    struct Screen { int w, h; };
    const Screen screens[] = {{2400, 1080}, {1920, 1080}, {1280, 720}, {800, 480}};
    TuningScene s;
    s.frame();
    s.scene.create("player");
    std::vector<sr::SceneObject*> all;
    collect(s.area, all);
    sr::SceneObject* help = s.scene.find("TuningHelpPanel");
    ASSERT_NE(help, nullptr);

    for (const Screen& sc : screens) {
        s.engine.display().width = sc.w;
        s.engine.display().height = sc.h;
        const float f = s.uiCanvas.scaleFactor();
        for (int lng : {0, 1}) {
            const std::string at = std::to_string(sc.w) + "x" + std::to_string(sc.h) + (lng ? " ru" : " en");
            MenuScript::lng = lng;
            Garage::numCarGame = 4;  // the longest description; not the tuning area's business, but set
            s.tuning.wiewOp();
            help->hide();
            s.frame();
            const sr::Rect area = s.area.get<sr::UiRect>()->screenRect();

            // Controls: thumb-sized, inside the area, apart, and pressed where drawn.
            std::vector<std::pair<sr::SceneObject*, sr::Rect>> boxes;  // controls and texts of the panel proper
            for (sr::SceneObject* o : all) {
                if (o == help || under(o, help)) continue;
                auto* c = o->get<sr::UiControl>();
                if (!c) continue;
                const sr::Rect r = o->get<sr::UiRect>()->screenRect();
                EXPECT_GE(std::min(r.width, r.height), kThumb * f - 0.01f) << at << " " << o->name();
                EXPECT_TRUE(inside(r, area)) << at << " " << o->name();
                EXPECT_EQ(s.ui.hitTest(r.center()), c) << at << " " << o->name();
                boxes.emplace_back(o, r);
            }
            ASSERT_EQ(boxes.size(), 9u) << "four sliders, four help buttons and the axle selector";

            // Texts: each fits its box at its drawn size, without shrinking.
            for (sr::SceneObject* o : all) {
                auto* t = o->get<sr::UiText>();
                if (!t || o == help || under(o, help)) continue;
                const sr::Rect r = o->get<sr::UiRect>()->screenRect();
                const int px = static_cast<int>(std::lround(t->fontSize * f));
                EXPECT_TRUE(laidOut(t->text, px, r, t->alignment, t->wrap, t->bold).fits)
                    << at << " " << o->name() << " \"" << t->text << "\" at " << px << " px in " << r.width << "x" << r.height;
                EXPECT_TRUE(inside(r, area)) << at << " " << o->name();
                const bool insideAControl = o->parent() && o->parent()->get<sr::UiControl>();
                if (!insideAControl) boxes.emplace_back(o, r);
            }
            for (size_t i = 0; i < boxes.size(); ++i)
                for (size_t j = i + 1; j < boxes.size(); ++j)
                    EXPECT_FALSE(overlap(boxes[i].second, boxes[j].second))
                        << at << " " << boxes[i].first->name() << " and " << boxes[j].first->name();

            // The axle names: in the closed selector beside its arrow, and in the open list.
            auto& axle = s.widget<sr::UiDropdown>("AxleDropdown");
            const sr::Rect d = axle.object().get<sr::UiRect>()->screenRect();
            const float pad = d.height * 0.3f;
            const int px = static_cast<int>(std::lround(d.height * 0.5f));
            for (const std::string& option : axle.options) {
                EXPECT_TRUE(laidOut(option, px, {0, 0, d.width - pad - d.height, d.height}, sr::TextAnchor::MiddleLeft, false, false).fits)
                    << at << " " << option;
                EXPECT_TRUE(laidOut(option, px, {0, 0, d.width - 2 * pad, d.height}, sr::TextAnchor::MiddleLeft, false, false).fits)
                    << at << " " << option;
            }

            // The help panel: every help text fits at a readable size; the sliders
            // under the panel take no press, the help buttons and its close button do.
            help->show();
            s.frame();
            const sr::Rect helpBox = s.widget<sr::UiRect>("TuningHelpText").screenRect();
            const auto& ht = s.widget<sr::UiText>("TuningHelpText");
            for (const Bilingual& b : {tunningtext::kHelpHelm, tunningtext::kHelpSpring, tunningtext::kHelpDamper, tunningtext::kHelpDist}) {
                const std::u32string text = sr::text::decodeUtf8(b.pick(lng));
                const int most = static_cast<int>(std::lround(ht.fontSize * f));
                const int least = static_cast<int>(std::lround(ht.minFontSize * f));
                const sr::text::TextBox box{0, 0, helpBox.width, helpBox.height};
                const int size = sr::text::bestFitSize(uitest::gameFonts().regular(), text, most, least, box, true);
                EXPECT_GE(size, std::lround(20 * f)) << at << " " << b.en.substr(0, 20);
                EXPECT_TRUE(sr::text::layoutText(uitest::gameFonts().regular(), std::u32string_view(text), size, box, {}, true).fits)
                    << at << " " << b.en.substr(0, 20);
            }
            EXPECT_TRUE(inside(s.widget<sr::UiRect>("TuningHelpPanel").screenRect(), area)) << at;
            for (const char* slider : {"SpringSlider", "DamperSlider", "TravelSlider", "SteeringCurveSlider"})
                EXPECT_EQ(s.ui.hitTest(s.centre(slider)), nullptr) << at << " " << slider;
            for (const char* button : {"SpringHelpButton", "DamperHelpButton", "TravelHelpButton", "SteeringCurveHelpButton",
                                       "TuningHelpClose", "AxleDropdown"})
                EXPECT_EQ(s.ui.hitTest(s.centre(button)), s.ui.control(button)) << at << " " << button;
            const sr::Rect close = s.widget<sr::UiRect>("TuningHelpClose").screenRect();
            EXPECT_GE(std::min(close.width, close.height), kThumb * f - 0.01f) << at;
            EXPECT_FALSE(overlap(close, helpBox)) << at;
        }
    }
}
