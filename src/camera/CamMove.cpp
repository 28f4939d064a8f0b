// The rig's physics step: the speed-dial needle, following the car, and the
// search for it.
#include "camera/CamMove.h"

#include "garage/Garage.h"
#include "platform/Clock.h"
#include "platform/Scene.h"
#include "state/SharedField.h"
#include "vehicle/ButtonManager.h"

void shareCamMoveFields(SharedFields& fields) {
    fields.add("CamMove.premButton", CamMove::premButton, true);
    fields.add("CamMove.posCam", CamMove::posCam, sr::Vec3{});
    fields.add("CamMove.rotCam", CamMove::rotCam, sr::Vec3{});
    fields.add("CamMove.premPlayer", CamMove::premPlayer, false);
    fields.add("CamMove.allTime", CamMove::allTime, 0.0f);
    fields.add("CamMove.curMode", CamMove::curMode, 0);
    fields.add("CamMove.highCam", CamMove::highCam, 0.0f);
    fields.add("CamMove.garMode", CamMove::garMode, false);
}

namespace {

// Normalised linear interpolation along the shorter arc; t in 0..1.
sr::Quat nlerp(sr::Quat a, sr::Quat b, float t) {
    t = sr::clampf(t, 0.0f, 1.0f);
    const float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    const float s = d < 0.0f ? -1.0f : 1.0f;
    return sr::Quat{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
                    a.w + (s * b.w - a.w) * t}
        .normalized();
}

// An angle in [0, 360) as a signed one in (-180, 180].
float signedAngle(float deg) { return deg > 180.0f ? deg - 360.0f : deg; }

// A needle drawn as a UI rectangle shows its turn through the rectangle's rotation.
void showNeedleTurn(sr::SceneObject& needle) {
    if (sr::UiRect* r = needle.get<sr::UiRect>()) r->rotation = signedAngle(needle.placement().localEulerAngles().z);
}

}  // namespace

void CamMove::create() {
    sr::SceneObject& pivot = scene().create("emptyCamObj");
    EmptyObj = &pivot;
    transfCamObj = &pivot;
    CamTransform = &object();

    allTime = clock().now() + delay;

    if (strl) {
        strlTr = strl.get();
        strl->placement().setLocalEulerAngles({0.0f, 0.0f, minAngle});
        showNeedleTurn(*strl);
    } else {
        faults_.report("no strl assigned: the speed dial has no needle");
    }

    curMode = 1;
}

void CamMove::physicsStep() {
    const float dt = clock().frameDuration();
    moveNeedle(dt);
    if (premPlayer)
        follow(dt);
    else if (allTime < clock().now())
        searcPlayer();
}

// The target angle scales with the step length: 60 - 2 x speed (m/s) at 0.02 s steps.
void CamMove::moveNeedle(float dt) {
    sr::SceneObject* needle = strlTr.get();
    if (!needle) return;  // reported at creation
    const sr::Quat target = sr::Quat::euler(0.0f, 0.0f, needleAngle(ButtonManager::speedCar, dt));
    sr::Placement& p = needle->placement();
    p.setLocalRotation(nlerp(p.localRotation(), target, step * dt));
    showNeedleTurn(*needle);
}

void CamMove::follow(float dt) {
    sr::SceneObject* car = playerGoTr.get();
    sr::SceneObject* pivot = transfCamObj.get();
    if (!car || !pivot) {
        // The car went without the garage or the finish panel telling the rig: look again.
        faults_.report("the followed car or the pivot is gone; searching again");
        premPlayer = false;
        return;
    }
    const sr::Vec3 carPos = car->placement().position();
    distance = sr::distance(carPos, object().placement().position());
    stepMove = distance * step1;

    // The farther the camera is from the car, the faster the pivot closes in.
    sr::Placement& p = pivot->placement();
    const sr::Vec3 target = carPos + sr::Vec3{0.0f, highCam, 0.0f};
    const float t = sr::clampf(stepMove * dt, 0.0f, 1.0f);
    const sr::Vec3 at = p.position();
    p.setPosition(at + (target - at) * t);

    // Driving: the view turns to the car's heading and remembers it. Standing, or
    // in the garage: it turns to the yaw the player dragged.
    float yaw = angleCam;
    if (!garMode && ButtonManager::speedCar > 0.01f) {
        yaw = car->placement().eulerAngles().y;
        angleCam = yaw;
    }
    p.setRotation(nlerp(p.rotation(), sr::Quat::euler(0.0f, yaw, 0.0f), step * dt));
}

void CamMove::searcPlayer() {
    sr::SceneObject* car = scene().find("player");
    playerGo = car;
    if (!car) {
        askGarageForCar();  // the search time stays due: the next step looks again
        return;
    }
    playerGoTr = car;
    allTime = clock().now() + delay;
    premPlayer = true;
    aroundCam();
    if (!Garage::btn) {
        camX2_2();
    } else {
        sr::Placement& cam = object().placement();
        cam.setLocalPosition(posCam);
        cam.setLocalEulerAngles(rotCam);
        Garage::btn = false;
    }
}

void CamMove::askGarageForCar() {
    Garage* garage = scr ? scr->get<Garage>() : nullptr;
    if (garage && garage->hasOperation("createCarGarage")) {
        garage->invoke("createCarGarage");
        return;
    }
    faults_.report("no garage with createCarGarage on scr to build the player car; still searching for \"player\"");
}
