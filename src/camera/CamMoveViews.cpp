// The rig's views, the mode button and the drag over the view.
#include "camera/CamMove.h"

#include <string>

#include "garage/Garage.h"
#include "platform/Clock.h"

namespace {
constexpr sr::Vec3 kFarChase{0.0f, 4.06f, -10.28f};   // camera on the pivot, m
constexpr sr::Vec3 kNearChase{0.0f, 2.2f, -7.18f};    // camera on the pivot, m
constexpr sr::Vec3 kChaseTilt{25.57f, 0.0f, 0.0f};    // looking down at the car, degrees
constexpr float kNewCarHeight = 1.8f;                 // pivot height above a newly found car, m
}  // namespace

void CamMove::pressModeCam() {
    if (!premButton) return;
    curMode += 1;
    if (curMode > maxMode) curMode = 1;
    switch (curMode) {
        case 1: aroundCam(); camX2(); break;
        case 2: aroundCam(); camX1(); break;
        case 3: parentCar(); camX0(); break;
        case 4:
            aroundCam();
            camX2();
            curMode = 4;
            setLabel("O");
            break;
        default: break;
    }
}

void CamMove::chasePose(sr::Vec3 localPosition) {
    sr::Placement& cam = object().placement();
    cam.setLocalPosition(localPosition);
    cam.setLocalEulerAngles(kChaseTilt);
}

void CamMove::camX2() {
    chasePose(kFarChase);
    setLabel("x2");
    curMode = 1;
    highCam = maxHigh;
}

void CamMove::camX2_2() {
    chasePose(kFarChase);
    setLabel("x2");
    curMode = 1;
    highCam = kNewCarHeight;
}

void CamMove::camX1() {
    chasePose(kNearChase);
    setLabel("x1");
    curMode = 2;
    highCam = maxHigh;
}

void CamMove::camX0() {
    switch (Garage::numCarGame) {  // another car number keeps the last seat
        case 1: posCar = pos1Car; break;
        case 2: posCar = pos2Car; break;
        case 3: posCar = pos3Car; break;
        case 4: posCar = pos4Car; break;
        case 5: posCar = pos5Car; break;
        case 6: posCar = pos6Car; break;
        default: break;
    }
    sr::Placement& cam = object().placement();
    cam.setLocalPosition(posCar);
    cam.setLocalEulerAngles({0.0f, 0.0f, 0.0f});
    setLabel("M");
    curMode = 3;
}

void CamMove::aroundCam() {
    if (sr::SceneObject* pivot = EmptyObj.get())
        object().attachTo(pivot, true);
    else
        faults_.report("the pivot emptyCamObj is gone; the camera stays where it hangs");
}

void CamMove::parentCar() {
    if (sr::SceneObject* car = playerGo.get())
        object().attachTo(car, true);
    else
        faults_.report("no player car to ride in; the camera stays where it hangs");
}

void CamMove::leaveCar() {
    object().detach(true);
    playerGo = nullptr;
    playerGoTr = nullptr;
    premPlayer = false;
    allTime = clock().now();
}

void CamMove::setLabel(std::string_view text) {
    if (sr::UiText* label = modeCam.get())
        label->text = std::string(text);
    else
        faults_.report("no modeCam label assigned to the camera-mode button");
}

// Sideways drags turn the view (equal x counts as a turn down); vertical drags
// raise or lower it within the pivot's world height limits.
void CamMove::rotateCam() {
    if (curMode == 3) return;  // the cockpit view looks where the car looks
    const float dt = clock().frameDuration();

    posX = dragPointer.x;
    if (posX > posXold)
        angleCam += speedRotate * dt;
    else
        angleCam -= speedRotate * dt;
    posXold = posX;

    const float pivotHeight = EmptyObj ? EmptyObj->placement().position().y : 0.0f;
    posY = dragPointer.y;
    if (posY > posYold) {
        if (pivotHeight >= minHigh) highCam -= speedUpDown * dt;
    } else {
        if (pivotHeight < maxHigh) highCam += speedUpDown * dt;
    }
    posYold = posY;
}

// A new drag compares its first move with where the finger went down, not with
// where the previous drag ended.
void CamMove::viewPressed(const sr::PointerEvent& e) {
    posXold = e.position.x;
    posYold = e.position.y;
}

void CamMove::viewDragged(const sr::PointerEvent& e) {
    dragPointer = e.position;
    rotateCam();
}
