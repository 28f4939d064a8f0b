#include "content/garage/GarageUi.h"

#include <string>

#include "content/garage/CarPictures.h"
#include "content/ui/TuningUi.h"
#include "content/ui/UiBuild.h"
#include "garage/Garage.h"
#include "garage/Tunning.h"
#include "menu/MenuScript.h"
#include "platform/Log.h"
#include "race/Scenario.h"

namespace content::garage {

using namespace content::ui;

namespace {

constexpr sr::Color kBand{0.05f, 0.05f, 0.06f, 0.55f};
constexpr sr::Color kPanel{0.07f, 0.07f, 0.09f, 0.96f};
constexpr sr::Color kHandle{0.16f, 0.17f, 0.2f, 0.95f};
constexpr sr::Color kGo{0.15f, 0.55f, 0.2f, 1};
constexpr sr::Color kMapButton{0.55f, 0.45f, 0.12f, 0.95f};
constexpr sr::Color kCaption{1.0f, 0.85f, 0.3f, 1};
constexpr sr::Color kExitButton{0.2f, 0.22f, 0.27f, 0.95f};

// Car strip: six buttons 240 x 100 with 16 between them; the strip is wider than
// any phone screen, so it is dragged sideways (by its buttons too).
constexpr float kCarButtonW = 240, kCarButtonH = 100, kCarGap = 16;
constexpr float kStripW = 6 * kCarButtonW + 7 * kCarGap, kStripH = 110, kStripY = 55.5f;
// It starts with car 1 whole at the left edge of the narrowest screen (1240 units wide).
constexpr float kStripStartX = (kStripW - 1240.0f) * 0.5f;

// A car button that also drags the strip: a finger that moves past the drag
// threshold becomes a drag of the strip, and its lifting then chooses nothing.
class CarStripButton : public sr::UiButton {
public:
    sr::Ref<Garage> garage;
    float dragThreshold = 12.0f;  // screen pixels
    void pointerDown(const sr::PointerEvent& e) override {
        start_ = e.position;
        dragging_ = false;
        sr::UiButton::pointerDown(e);
    }
    void pointerMove(const sr::PointerEvent& e) override {
        const sr::Vec2 d = e.position - start_;
        if (!dragging_ && d.x * d.x + d.y * d.y >= dragThreshold * dragThreshold) dragging_ = true;
        if (dragging_)
            if (Garage* g = garage.get()) g->stripDragged(e);
    }
    void pointerUp(const sr::PointerEvent& e, bool overControl) override {
        sr::UiButton::pointerUp(e, overControl && !dragging_);
        dragging_ = false;
    }

private:
    sr::Vec2 start_{};
    bool dragging_ = false;
};

void bindOperation(sr::UiButton& b, Garage& garage, void (Garage::*op)()) { b.onClick.add(sr::bindOp(&garage, op)); }

void buildCarStrip(sr::SceneObject& canvas, Garage& garage) {
    // The band along the bottom only shows; the strip on it takes the drags.
    sr::UiImage& band = image(canvas, "CarSelectPanel", {{0, 0}, {1, 0}, {0.5f, 0}}, {0, kStripH + 10}, {0, 0}, kBand);
    band.raycastTarget = false;
    sr::SceneObject& panel = band.object();
    garage.panelSelect = &panel;

    sr::UiImage& stripFace = image(panel, "CarStrip", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}}, {kStripW, kStripH},
                                   {kStripStartX, kStripY}, {0, 0, 0, 0});
    sr::SceneObject& strip = stripFace.object();
    auto& drag = strip.add<sr::UiDragArea>();
    sr::Ref<Garage> target(&garage);
    drag.onDrag.add([target](const sr::PointerEvent& e) {
        if (Garage* g = target.get()) g->stripDragged(e);
    });
    garage.selectCar = &strip;

    sr::Ref<sr::SceneObject>* buttons[6] = {&garage.b1, &garage.b2, &garage.b3, &garage.b4, &garage.b5, &garage.b6};
    void (Garage::*choose[6])() = {&Garage::select1, &Garage::select2, &Garage::select3,
                                   &Garage::select4, &Garage::select5, &Garage::select6};
    for (int i = 0; i < 6; ++i) {
        const std::string n = std::to_string(i + 1);
        const float x = -kStripW * 0.5f + kCarGap + kCarButtonW * 0.5f + static_cast<float>(i) * (kCarButtonW + kCarGap);
        sr::UiImage& plate = image(strip, "CarButton" + n, kCenter, {kCarButtonW, kCarButtonH}, {x, 0}, sr::Color::white());
        plate.picture = "rounded";
        sr::SceneObject& b = plate.object();
        sr::UiImage& picture = image(b, "CarPicture" + n, kStretch, {-12, -8}, {0, 0}, sr::Color::white());
        picture.picture = carPictureName(i + 1);
        picture.raycastTarget = false;
        text(b, "CarNumber" + n, kTopLeft, {36, 32}, {6, -2}, n, {22, {0.15f, 0.15f, 0.18f, 1}, sr::TextAnchor::MiddleCenter, true});
        auto& button = b.add<CarStripButton>();
        button.garage = &garage;
        bindOperation(button, garage, choose[i]);
        *buttons[i] = &b;
    }
}

void buildInfoPanel(sr::SceneObject& canvas, Garage& garage, sr::SceneObject& scriptObject) {
    // Hung from the top: pushed up (local y 315) only its handle shows under the
    // top edge; pulled down (-282) it reaches the bottom of the screen.
    const float pivotY = (garage.upPanel + kInfoPanelHandle) / kInfoPanelHeight;
    sr::UiImage& face = image(canvas, "CarInfoPanel", {{0, 1}, {0, 1}, {0, pivotY}}, {kInfoPanelWidth, kInfoPanelHeight},
                              {16, garage.upPanel}, kPanel);
    face.picture = "rounded";
    sr::SceneObject& panel = face.object();
    auto& drag = panel.add<sr::UiDragArea>();
    sr::Ref<Garage> target(&garage);
    drag.onPointerDown.add([target](const sr::PointerEvent& e) {
        if (Garage* g = target.get()) g->panelPressed(e);
    });
    drag.onDrag.add([target](const sr::PointerEvent& e) {
        if (Garage* g = target.get()) g->panelDragged(e);
    });
    garage.panelInfo = &panel;

    // The handle along the bottom edge: a grip and the arrows of the two ways.
    const Anchors bottom{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}};
    sr::UiImage& handle = image(panel, "CarInfoHandle", bottom, {kInfoPanelWidth - 16, kInfoPanelHandle - 8}, {0, 4}, kHandle);
    handle.picture = "rounded";
    handle.raycastTarget = false;
    text(handle.object(), "CarInfoHandleSign", kStretch, {0, 0}, {}, "\u25BC  \u2261  \u25B2", {28, {1, 1, 1, 0.8f}});

    // Above the handle, up to where the screen's top edge is when the panel is
    // pulled down: the car's description, and beside it the tuning controls.
    const float shownTop = garage.upPanel - garage.downPanel + kInfoPanelHandle;  // 677
    const float top = kInfoPanelHandle + 6, height = shownTop - 10 - top;
    sr::UiText& description = text(panel, "CarDescription", kBottomLeft, {kDescriptionWidth, height}, {10, top}, "",
                                   {20, sr::Color::white(), sr::TextAnchor::UpperLeft});
    description.wrap = true;
    description.bestFit = true;
    description.minFontSize = 14;
    if (Tunning* tuning = scriptObject.get<Tunning>())
        tuning->opisanie = &description.object();
    else
        sr::contentError("Garage", scriptObject.name(), "carries no Tunning; the car description stays empty");
    sr::SceneObject& area =
        rect(panel, "TuningArea", kBottomLeft, {kInfoPanelWidth - kDescriptionWidth - 30, height}, {kDescriptionWidth + 20, top});
    buildTuningControls(area, scriptObject);
}

// The garage's own buttons share one group, shown only in the garage.
sr::SceneObject& buildGarageButtons(sr::SceneObject& canvas, Garage& garage) {
    sr::SceneObject& group = rect(canvas, "GarageButtons", kStretch, {0, 0});
    garage.buttonMove = &group;
    // Labelled in the language at hand; the menu relabels them when the language changes.
    auto go = button(group, "LeaveGarageButton", "LeaveGarageLabel", kBottomRight, {280, 96}, {-16, kStripH + 24},
                     MenuScript::lng != 0 ? "Погнали!" : "Here goes!", kGo);
    go.label->fontSize = 34;
    go.label->bold = true;
    bindOperation(*go.button, garage, &Garage::closeGarage);
    garage.ButtonCloseGarage = go.button;
    garage.textMove = &go.label->object();
    return group;
}

void buildTrackPanel(sr::SceneObject& canvas, sr::SceneObject& buttons, Garage& garage, Scenario& race) {
    const bool ru = MenuScript::lng != 0;
    const char* selectMap = ru ? "Выбор карты" : "Select map";
    auto open = button(buttons, "SelectMapButton", "SelectMapLabel", kTopRight, {280, 84}, {-16, -16}, selectMap, kMapButton);
    bindOperation(*open.button, garage, &Garage::pressRandomMap);
    // Back to the main menu, under "Select map": clear of the info panel on the
    // narrowest screen and of the leave button on the lowest (21:9). The menu binds it.
    button(buttons, kExitMenuButtonName, "ExitMenuLabel", kTopRight, {280, 84}, {-16, -16 - 84 - 12},
           ru ? "Выход в меню" : "Exit menu", kExitButton);

    // A modal card: the shade over the whole screen takes every touch outside it.
    sr::SceneObject& shade = image(canvas, "MapPanel", kStretch, {0, 0}, {}, {0, 0, 0, 0.55f}).object();
    garage.randomMapPanel = &shade;
    sr::UiImage& face = image(shade, "MapPanelCard", kCenter, {820, 410}, {0, 12}, kPanel);
    face.picture = "rounded";
    sr::SceneObject& panel = face.object();
    text(panel, "MapPanelTitle", kTopCenter, {600, 60}, {0, -14}, selectMap, {32, kCaption, sr::TextAnchor::MiddleCenter, true});
    sr::UiImage& dropFace = image(panel, "MapDropdown", kTopCenter, {560, 62}, {0, -78}, {0.22f, 0.23f, 0.27f, 1});
    dropFace.picture = "rounded";
    auto& dropdown = dropFace.object().add<sr::UiDropdown>();
    dropdown.onValueChanged.add([target = sr::Ref<Garage>(&garage)](int) {
        if (Garage* g = target.get()) g->dropMap();
    });
    garage.mapRandom = &dropdown;
    race.dropMap = &dropdown;  // the race component fills it, the garage reads it: one dropdown
    race.roadT = &text(panel, "RoadDescription", kTopCenter, {760, 150}, {0, -156}, "",
                       {26, sr::Color::white(), sr::TextAnchor::UpperLeft})
                      .object();
    if (auto* t = race.roadT->get<sr::UiText>()) {
        t->bestFit = true;
        t->minFontSize = 16;
    }
    auto close = button(panel, "MapPanelClose", "MapPanelCloseLabel", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}}, {240, 76},
                        {0, 16}, "OK", kGo);
    close.label->fontSize = 32;
    bindOperation(*close.button, garage, &Garage::closeRandomMap);
    shade.hide();
}

}  // namespace

sr::SceneObject& buildGarageUi(sr::SceneObject& canvas, Garage& garage, Scenario& race, sr::SceneObject& scriptObject) {
    defineCarPictures();
    // One parent for all of it, so the main menu can keep it hidden while it is up.
    sr::SceneObject& screen = rect(canvas, kGarageScreenName, kStretch, {0, 0});
    buildCarStrip(screen, garage);
    buildInfoPanel(screen, garage, scriptObject);
    sr::SceneObject& buttons = buildGarageButtons(screen, garage);
    buildTrackPanel(screen, buttons, garage, race);  // last: the open panel lies above the rest
    // Until the garage is entered, none of it shows (a run started from the command line never enters it).
    garage.panelSelect->hide();
    garage.panelInfo->hide();
    garage.buttonMove->hide();
    return screen;
}

}  // namespace content::garage
