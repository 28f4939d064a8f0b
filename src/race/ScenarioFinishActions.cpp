// Scenario: the finish panel's two actions. "Again" puts a fresh copy of the same
// car at the garage's drop point on the same track; "Garage" takes car and track
// away and builds the garage again (also the way out of a given-up run). Each
// starts a screen fade at once and does the rest 3 s later, under the black.
#include <string>

#include "camera/CamMove.h"
#include "garage/Garage.h"
#include "menu/BlackImage.h"
#include "platform/Clock.h"
#include "platform/Scene.h"
#include "race/Scenario.h"
#include "vehicle/ButtonManager.h"
#include "vehicle/CarMove.h"

namespace {

constexpr float kPanelDelay = 3.0f;  // s from a press to its delayed half, while the screen is dark

}  // namespace

Scenario::Scenario() {
    defineOperation("closePanelFin", [this] { closePanelFin(); });
    defineOperation("closePanelFin2", [this] { closePanelFin2(); });
}

void Scenario::butonNext() {
    // One action at a time: under "Garage" the car and the track are about to go.
    if (!buttonNext || !buttonGar) return;
    if (ButtonManager* b = raceSounds()) b->clickSound();
    buttonNext = false;
    startFade();
    centreSteering();
    if (sr::SceneObject* camera = cameraGame.get())
        camera->detach(true);  // in the cockpit view it rides on the car that is replaced
    else
        faults_.report("cameraGame is not assigned");
    switch (Garage::numCarGame) {
        case 1: garageDoes("select1"); break;
        case 2: garageDoes("select2"); break;
        case 3: garageDoes("select3"); break;
        case 4: garageDoes("select4"); break;
        case 5: garageDoes("select5"); break;
        case 6: garageDoes("select6"); break;
        default:
            faults_.report("Garage.numCarGame " + std::to_string(Garage::numCarGame) +
                           " is no car; the car is not replaced");
            break;
    }
    callLater("closePanelFin", kPanelDelay);
}

void Scenario::closePanelFin() {
    buttonNext = true;
    if (txt) txt->show();
    onSec();
    realTime = 0.0f;
    if (panelFinish) panelFinish->hide();
    ButtonManager::currentStop = 0.0f;  // brake released
    garageDoes("createDriver");         // seats the driver; the next Start begins a run
    if (CamMove* rig = cameraGame ? cameraGame->get<CamMove>() : nullptr) {
        rig->aroundCam();
        rig->camX2();
    } else {
        faults_.report("cameraGame carries no CamMove");
    }
    if (sr::SceneObject* car = scene().find("player"))
        if (CarMove* cm = car->get<CarMove>()) cm->changeColor();
}

void Scenario::buttonGarage() {
    // One action at a time: under "Again" the car is being replaced for a new run.
    if (!buttonGar || !buttonNext) return;
    if (ButtonManager* b = raceSounds()) b->clickSound();
    buttonGar = false;
    startFade();
    centreSteering();
    callLater("closePanelFin2", kPanelDelay);
}

void Scenario::closePanelFin2() {
    buttonGar = true;
    onSec();
    realTime = 0.0f;
    if (panelFinish) panelFinish->hide();
    ButtonManager::currentStop = 0.0f;
    if (sr::SceneObject* camera = cameraGame.get()) camera->detach(true);
    // The rig looks for the next car a second from now.
    CamMove::allTime = clock().now() + 1.0f;
    CamMove::premPlayer = false;
    if (sr::SceneObject* car = scene().find("player")) scene().destroy(car);
    if (sr::SceneObject* track = scene().findWithTag("Terrain")) scene().destroy(track);  // none after a test course
    // Garage mode hides the race display again; with no garage to enter, at least
    // the timer does not stay up over an empty world.
    if (!garageDoes("createCarGarage")) offSec();
}

void Scenario::startFade() {
    BlackImage::black = false;
    if (blackIm)
        blackIm->show();
    else
        faults_.report("blackIm is not assigned: the change is not hidden by a fade");
}

void Scenario::centreSteering() {
    ButtonManager* controls = scriptControls();
    if (sr::UiSlider* slider = controls ? controls->MySlider.get() : nullptr)
        slider->setValue(0.0f);
    else if (controls)
        faults_.report("the ButtonManager on \"ScriptObject\" has no MySlider to centre");
}

bool Scenario::garageDoes(std::string_view operation) {
    sr::SceneObject* holder = scene().find("ScriptObject");
    Garage* garage = holder ? holder->get<Garage>() : nullptr;
    if (garage && garage->hasOperation(operation)) return garage->invoke(operation);
    faults_.report("no garage on \"ScriptObject\" to run \"" + std::string(operation) + "\"");
    return false;
}
