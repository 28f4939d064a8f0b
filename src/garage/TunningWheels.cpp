// Tunning: the slider commits and the suspension put on the player car's wheels.
#include "garage/Tunning.h"

#include "garage/Garage.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "state/PrefKeys.h"

namespace {

constexpr float kTargetPosition = 0.5f;  // share of the travel compressed at rest, every wheel

constexpr const char* kPathFL = "player/wheels/FL";
constexpr const char* kPathFR = "player/wheels/FR";
constexpr const char* kPathBL = "player/wheels/BL";
constexpr const char* kPathBR = "player/wheels/BR";

}  // namespace

void Tunning::upSliderStr() { commit(Quantity::Spring); }
void Tunning::upSliderDamp() { commit(Quantity::Damper); }
void Tunning::upSliderDist() { commit(Quantity::Travel); }

// Stores the shown value of one quantity for the chosen axle of the current car,
// then applies all three shown values to that axle.
void Tunning::commit(Quantity q) {
    const int k = Garage::numCarGame;
    if (k >= 1 && k <= 6 && drop) {
        const int axle = drop->value();
        const prefkey::KeyFamily* family = nullptr;
        float value = 0.0f;
        switch (q) {
            case Quantity::Spring:
                family = axle == 0 ? &prefkey::kSpringFront : &prefkey::kSpringBack;
                value = springData;
                break;
            case Quantity::Damper:
                family = axle == 0 ? &prefkey::kDamperFront : &prefkey::kDamperBack;
                value = damperData;
                break;
            case Quantity::Travel:
                family = axle == 0 ? &prefkey::kTravelFront : &prefkey::kTravelBack;
                value = distData;
                break;
        }
        if (axle == 0 || axle == 1) prefs().setFloat(family->key(k), value);
    }
    recordData();
}

void Tunning::recordData() {
    findWheels();
    const int axle = drop ? drop->value() : -1;
    if (axle == 0) {
        forLeft();
        forRight();
    } else if (axle == 1) {
        backLeft();
        backRight();
    }
}

void Tunning::forLeft() { applySpring(FLcol, FLjs, springData, damperData, distData, kPathFL); }
void Tunning::forRight() { applySpring(FRcol, FRjs, springData, damperData, distData, kPathFR); }
void Tunning::backLeft() { applySpring(BLcol, BLjs, springData, damperData, distData, kPathBL); }
void Tunning::backRight() { applySpring(BRcol, BRjs, springData, damperData, distData, kPathBR); }

// Every value is read (and, when missing, seeded) key by key: a car that was
// never shown in the garage (a run started straight from the command line, a
// store that lost a key) gets the defaults rather than springs of 0, and a
// key that is there is never overwritten.
void Tunning::getData() {
    findWheels();
    num = Garage::numCarGame;
    if (num < 1 || num > 6) {
        faults_.report("Garage::numCarGame " + std::to_string(num) +
                       " is not a car 1..6; the car keeps its own suspension");
        return;
    }
    auto read = [this](Quantity q, std::string_view prefix) {
        const std::string key = prefkey::numberedKey(prefix, num);
        if (std::optional<float> v = stored(q, key)) return *v;
        const float d = defaultOf(q);
        prefs().setFloat(key, d);
        return d;
    };
    springDataF = read(Quantity::Spring, "carSF");
    damperDataF = read(Quantity::Damper, "carDF");
    distDataF = read(Quantity::Travel, "carDsF");
    springDataB = read(Quantity::Spring, "carSB");
    damperDataB = read(Quantity::Damper, "carDB");
    distDataB = read(Quantity::Travel, "carDsB");
    applySpring(FLcol, FLjs, springDataF, damperDataF, distDataF, kPathFL);
    applySpring(FRcol, FRjs, springDataF, damperDataF, distDataF, kPathFR);
    applySpring(BLcol, BLjs, springDataB, damperDataB, distDataB, kPathBL);
    applySpring(BRcol, BRjs, springDataB, damperDataB, distDataB, kPathBR);
}

void Tunning::findWheels() {
    FL = scene().find(kPathFL);
    FR = scene().find(kPathFR);
    BL = scene().find(kPathBL);
    BR = scene().find(kPathBR);
    auto collider = [](const sr::Ref<sr::SceneObject>& o) -> sr::Ref<sr::WheelCollider> {
        return o ? o->get<sr::WheelCollider>() : nullptr;
    };
    FLcol = collider(FL);
    FRcol = collider(FR);
    BLcol = collider(BL);
    BRcol = collider(BR);
}

void Tunning::applySpring(const sr::Ref<sr::WheelCollider>& wheel, sr::JointSpring& record, float spring, float damper,
                          float travel, std::string_view path) {
    sr::WheelCollider* w = wheel.get();
    if (!w) {
        faults_.report(path, "no wheel collider there; its suspension is left as it was");
        return;
    }
    record = sr::JointSpring{spring, damper, kTargetPosition};
    w->suspensionSpring = record;
    w->suspensionDistance = travel;
}
