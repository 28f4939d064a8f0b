// CarMove: surface grip, skid and fog particles, and the lake.
#include "camera/CamMove.h"
#include "platform/Clock.h"
#include "race/Scenario.h"
#include "vehicle/ButtonManager.h"
#include "vehicle/CarMove.h"

// Two skid emitters riding on the car, pointing down (-90 about x).
void CarMove::createSkidEmitters() {
    sledPartLeft = createSkidEmitter(left);
    sledPartRight = createSkidEmitter(right);
    mainLeft = hj = sledPartLeft;
    mainRight = hk = sledPartRight;
}

sr::Ref<sr::Particles> CarMove::createSkidEmitter(sr::Vec3 localPos) {
    if (!prefSled) {
        faults_.report("prefSled is not assigned; no skid particles");
        return nullptr;
    }
    sr::SceneObject* sled = scene().instantiate(prefSled, carTransform->placement().position(), sr::Quat::identity());
    if (!sled) return nullptr;
    sled->attachTo(&object(), true);
    sled->placement().setLocalPosition(localPos);
    sled->placement().setLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    sr::Particles* p = sled->getInChildren<sr::Particles>();
    if (!p) faults_.report("prefSled has no particle system");
    return p;
}

// The template's stiffness values are the base the surface adds to.
// The right wheels take the left wheels' curves from the first grip update on.
void CarMove::recordBaseFriction() {
    if (wcFL) {
        stiffnessFF = wcFL->forwardFriction.stiffness;
        stiffnessFB = wcFL->sidewaysFriction.stiffness;
    }
    if (wcBL) {
        stiffnessBF = wcBL->forwardFriction.stiffness;
        stiffnessBB = wcBL->sidewaysFriction.stiffness;
    }
}

void CarMove::changeColor() {
    if (sledPartLeft) sledPartLeft->startColor = Scenario::plColor;
    if (sledPartRight) sledPartRight->startColor = Scenario::plColor;
}

void CarMove::setTexturTerrain2() {
    sr::Vec3 p = carTransform->placement().position();
    Scenario::pos = {p.x, 0.0f, p.z};
    Scenario* s = race();
    if (!s) return;
    s->controlTextur();
    if (!Scenario::alphas) return;  // no track built yet: the template's friction stays
    // The weight map clamps a cell beyond its edge to the edge cell, so a car
    // just off the terrain keeps the grip of the ground it left.
    k = Scenario::resist + 0.5f * Scenario::alphas->at(Scenario::xP, Scenario::zP, Scenario::numTexturResist);
    if (!wcFL || !wcFR || !wcBL || !wcBR) return;
    ForvardOneFor = wcFL->forwardFriction;
    ForvardOneFor2 = wcFL->sidewaysFriction;
    BackOneFor = wcBL->forwardFriction;
    BackOneFor2 = wcBL->sidewaysFriction;
    ForvardOneFor.stiffness = stiffnessFF + k;
    wcFL->forwardFriction = wcFR->forwardFriction = ForvardOneFor;
    ForvardOneFor2.stiffness = stiffnessFB + k;
    wcFL->sidewaysFriction = wcFR->sidewaysFriction = ForvardOneFor2;
    BackOneFor.stiffness = stiffnessBF + k;
    wcBL->forwardFriction = wcBR->forwardFriction = BackOneFor;
    BackOneFor2.stiffness = stiffnessBB + k;
    wcBL->sidewaysFriction = wcBR->sidewaysFriction = BackOneFor2;
}

// The faster the car, the longer and denser its tyre tracks.
void CarMove::skidEffects() {
    numPart = static_cast<int>(ButtonManager::speedCar);
    if (mainLeft) mainLeft->maxParticles = numPart * kRijht;
    if (mainRight) mainRight->maxParticles = numPart * kfLeft;
    float perMetre = static_cast<float>(numPart * 4 + 100);
    if (hj) hj->emissionRateOverDistance = perMetre;
    if (hk) hk->emissionRateOverDistance = perMetre;
}

// Fog particles: a limit of ten per m/s of speed; none once the car has sunk.
void CarMove::fogEffects() {
    if (premLake) {
        if (fogL) fogL->maxParticles = 0;
        if (fogR) fogR->maxParticles = 0;
        return;
    }
    numPartFog = static_cast<int>(ButtonManager::speedCar * 10.0f);
    if (fogL) fogL->maxParticles = numPartFog;
    if (fogR) fogR->maxParticles = numPartFog;
}

// The car fell below dept: it sinks with a splash and never drives again.
void CarMove::lakeEntry() {
    premLake = true;
    if (rig) {
        rig->drag = 3.0f;
        rig->useGravity = false;
    }
    // Force the chase view, then lock the mode button until the next car.
    CamMove::curMode = 0;
    if (CamMove* cam = camGame ? camGame->get<CamMove>() : nullptr)
        cam->pressModeCam();
    else
        faults_.report("\"Main Camera\" carries no CamMove");
    CamMove::premButton = false;
    if (vsplesk) {
        vspleskGo = scene().instantiate(vsplesk, carTransform->placement().position(), sr::Quat::euler(-90.0f, 0.0f, 0.0f));
        if (vspleskGo) scene().destroy(vspleskGo.get(), 5.0f);
    } else {
        faults_.report("vsplesk is not assigned; no splash");
    }
    if (motorSource) motorSource->stop();
    if (clipVsplesk) clipVsplesk->playOneShot(vsplSound, 5.0f);
}
