#include "content/ui/RaceHud.h"

#include "content/ui/UiBuild.h"
#include "race/Scenario.h"

namespace content {

using namespace ui;

void buildRaceHud(sr::SceneObject& canvas, Scenario& sc) {
    // Running timer, top centre; the screen message across the middle.
    sc.txt = &text(canvas, "TimerText", kTopCenter, {320, 70}, {0, -16}, "0", {54, sr::Color::white(), sr::TextAnchor::MiddleCenter, true})
                  .object();
    sc.screenText = &text(canvas, "ScreenMessage", kCenter, {1100, 90}, {0, 150}, " ",
                          {46, sr::Color::white(), sr::TextAnchor::MiddleCenter, true})
                         .object();
    // Both hidden until a run starts (Scenario::onSec), so that the menu's first frames do not show them.
    sc.txt->hide();
    sc.screenText->hide();

    // Finish panel: a dark card with the verdict title, two time lines, two captions
    // and the two buttons.
    sr::SceneObject& panel = rect(canvas, "FinishPanel", kCenter, {900, 520});
    panel.add<sr::UiImage>().color = {0.08f, 0.08f, 0.1f, 0.88f};
    sc.panelFinish = &panel;
    TextStyle title{30, {1.0f, 0.85f, 0.3f, 1}, sr::TextAnchor::MiddleCenter, true};
    sc.txFin = &text(panel, "FinishTitle", kTopCenter, {840, 130}, {0, -20}, "", title).object();
    sc.allRating = &text(panel, "OverallRatingCaption", kTopCenter, {400, 34}, {-210, -160}, "", {22, {0.7f, 0.7f, 0.75f, 1}});
    sc.trackRating = &text(panel, "TrackRatingCaption", kTopCenter, {400, 34}, {210, -160}, "", {22, {0.7f, 0.7f, 0.75f, 1}});
    sc.bstTime = &text(panel, "BestTimeLine", kCenter, {840, 50}, {0, 10}, "", {30}).object();
    sc.nowTime = &text(panel, "RunTimeLine", kCenter, {840, 50}, {0, -50}, "", {30}).object();
    auto again = button(panel, "AgainButton", "AgainLabel", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}}, {300, 80}, {-180, 30}, "",
                        {0.15f, 0.55f, 0.2f, 1});
    auto garage = button(panel, "GarageButton", "GarageLabel", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}}, {300, 80}, {180, 30}, "",
                         {0.6f, 0.3f, 0.1f, 1});
    sc.nex = &again.label->object();
    sc.gar = &garage.label->object();
    again.button->onClick.add(sr::bindOp(&sc, &Scenario::butonNext));
    garage.button->onClick.add(sr::bindOp(&sc, &Scenario::buttonGarage));
}

}  // namespace content
