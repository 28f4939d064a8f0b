// Garage: the car buttons and their strip, the sliding info panel, and the leave
// button that starts a run on the chosen track.
#include <cmath>
#include <string>

#include "camera/CamMove.h"
#include "garage/Garage.h"
#include "menu/MenuScript.h"
#include "platform/Clock.h"
#include "platform/WorkNotes.h"
#include "race/Scenario.h"
#include "vehicle/ButtonManager.h"
#include "vehicle/CarMove.h"

namespace {

// Each car drops from its own height onto the floor (or the track after a run), m.
constexpr sr::Vec3 kDrops[6] = {{-4, 2.7f, 2}, {-4, 3, 2}, {-4, 2.6f, 2}, {-4, 2.9f, 2}, {-4, 2.9f, 2}, {-4, 3.9f, 2}};

// The car strip moves a fixed step per drag event, whatever the finger travelled.
constexpr float kStripStep = 10.0f;  // UI units
constexpr float kStripY = 55.5f;     // UI units
constexpr float kStripRightLimit = 910.0f, kStripLeftLimit = -1100.0f;

constexpr float kLeaveDelay = 5.0f;  // s from the press to the run, behind the fade

}  // namespace

void Garage::select1() { selectCarNumber(1, car1, kDrops[0], im1); }
void Garage::select2() { selectCarNumber(2, car2, kDrops[1], im2); }
void Garage::select3() { selectCarNumber(3, car3, kDrops[2], im3); }
void Garage::select4() { selectCarNumber(4, car4, kDrops[3], im4); }
void Garage::select5() { selectCarNumber(5, car5, kDrops[4], im5); }
void Garage::select6() { selectCarNumber(6, car6, kDrops[5], im6); }

void Garage::selectCarNumber(int k, const sr::Template& car, sr::Vec3 drop, const sr::Ref<sr::UiImage>& image) {
    // The last car is still applying its suspension (about 2 s): ignored, silently.
    if (!premCreate) return;
    whiteButton();
    if (sr::UiButton* leave = ButtonCloseGarage.get()) leave->interactable = true;
    setShown(textMove, "textMove", true);
    search();
    sr::NotedWork note("car " + std::to_string(k) + " placed");
    if (sr::SceneObject* copy = place(car, "car" + std::to_string(k), drop, {}, nullptr)) copy->setName("player");
    numCarGame = k;  // before the copy's first frame: its controller reads its number then
    invokeOnScript("Tunning", "wiewOp");
    clickSound();
    if (sr::UiImage* i = image.get()) i->color = colSelect;
}

void Garage::dragCar() {
    posX = dragPointer.x;
    if (sr::UiRect* strip = selectCarTr.get()) {
        const float x = strip->anchoredPosition.x;
        if (posX > posXold) {
            if (x < kStripRightLimit) strip->anchoredPosition = {x + kStripStep, kStripY};
        } else if (x > kStripLeftLimit) {
            strip->anchoredPosition = {x - kStripStep, kStripY};
        }
    }
    posXold = posX;
}

void Garage::touchPanel() {
    statePanel = dragPointer.y <= posYOld;
    posYOld = dragPointer.y;
}

void Garage::panelPressed(const sr::PointerEvent& e) {
    posYOld = e.position.y;
    dragPointer = e.position;
    touchPanel();
}

void Garage::panelDragged(const sr::PointerEvent& e) {
    dragPointer = e.position;
    touchPanel();
}

void Garage::stripDragged(const sr::PointerEvent& e) {
    dragPointer = e.position;
    dragCar();
}

// The panel glides until it has passed the limit in its direction, so it may
// overshoot by one frame's step; it moves along its own up axis (the rectangle's
// rotation turns it).
void Garage::frameTick() {
    sr::UiRect* panel = panelInfoTr.get();
    if (!panel) return;  // reported at creation
    const float y = panel->anchoredPosition.y;
    float along = 0.0f;
    if (!statePanel && y <= upPanel)
        along = 1.0f;
    else if (statePanel && y >= downPanel)
        along = -1.0f;
    if (along == 0.0f) return;
    const float step = along * SpeedSpeedPanel * clock().frameDuration();
    const float turn = panel->rotation * sr::kDeg2Rad;
    panel->anchoredPosition = panel->anchoredPosition + sr::Vec2{-std::sin(turn), std::cos(turn)} * step;
}

void Garage::closeGarage() {
    if (ButtonManager::buttonOk || premBM) return;  // a fade runs or a start is pending: not even a click
    clickSound();
    premBM = true;
    startFade();
    if (Scenario* s = scenario()) s->prepareChosenTrack();  // made in the garage already, unless just picked
    callLater("buttonOkСClose", kLeaveDelay);
}

void Garage::buttonOkСClose() {
    sr::NotedWork note("garage left for the track");
    if (sr::SceneObject* old = scene().findWithTag("Terrain")) scene().destroy(old);
    if (Scenario* s = scenario()) s->createTerrain();
    raceMode();
    premBM = false;
    createDriver();
    if (sr::SceneObject* car = scene().find("player"))
        if (CarMove* move = car->get<CarMove>()) move->changeColor();
}

void Garage::raceMode() {
    if (sr::SceneObject* room = scene().find("Garage")) scene().destroy(room);
    setShown(panelSelect, "panelSelect", false);
    setShown(buttonMove, "buttonMove", false);
    setShown(panelInfo, "panelInfo", false);
    setShown(dirLight, "dirLight", true);
    setShown(panelPedal, "panelPedal", true);
    setShown(speedPanel, "speedPanel", true);
    setShown(rotatePanel, "rotatePanel", MenuScript::setRul != 2);  // tilt steering needs no on-screen control
    setShown(buttonCam, "buttonCam", true);
    CamMove::garMode = false;
    if (Scenario* s = scenario()) s->onSec();
    if (CamMove* rig = cameraAll ? cameraAll->get<CamMove>() : nullptr)
        rig->camX2();
    else
        faults_.report("cameraAll carries no CamMove; the view stays as it is");
}
