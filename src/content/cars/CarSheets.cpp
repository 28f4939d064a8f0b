// The six rows. Suspension: every car leaves the template with the tuning
// panel's defaults (25000 N/m, 4500 N*s/m, 0.3 m, target 0.5), so nothing jumps
// when the stored setting is applied two seconds after the car appears; the
// preload of the wheel model holds each car at its target whatever its mass.
//
// Top speed comes from the motor's cut-out: maxRpm on the rear wheels' radius.
// The torque of CarMove's table is two to three times what a tyre of ordinary
// grip could put down, and a spinning tyre has no side grip left (the friction
// ellipse), so the car would slew about under power. Driven tyres therefore get
// the forward stiffness at which full torque takes only `gripUse` of their grip
// at rest: the cars hook up and pull hard, and keep side grip while they do.
// Car 3, with the most torque, the highest gripUse and the lightest tail, is the
// one that steps out in bends.
#include "content/cars/CarSheets.h"

namespace content {
namespace {

constexpr float kTravel = 0.3f, kSpring = 25000.0f, kDamper = 4500.0f, kTarget = 0.5f;

// Tyres: peak grip at 0.2 slip ratio / 0.16 rad, easing to 80 % beyond, which
// keeps a slide gentle and catchable.
sr::WheelFrictionCurve fwd(float stiffness) { return {0.2f, 1.0f, 0.6f, 0.8f, stiffness}; }
sr::WheelFrictionCurve side(float stiffness) { return {0.16f, 1.0f, 0.5f, 0.8f, stiffness}; }
constexpr float kUndriven = 1.3f;  // forward stiffness of a free-rolling tyre: the brakes never lock it

CarSheet car1() {
    // The couch roadster: low, light, wide tyres close to the corners.
    CarSheet s{};
    s.number = 1;
    s.mass = 950.0f;
    s.groundY = -0.8f;
    s.centerOfMass = {0.0f, -0.35f, -0.05f};
    s.forceLift = 0.25f;
    s.maxRpm = 650.0f;  // 24.5 m/s
    s.torque = 2000.0f;
    s.gripUse = 0.7f;
    s.front = {1.25f, 1.52f, 0.36f, 0.32f, 25.0f, fwd(kUndriven), side(1.0f)};
    s.rear = {-1.15f, 1.52f, 0.36f, 0.34f, 25.0f, fwd(0.0f), side(1.2f)};
    s.chassis = {{{0.0f, -0.28f, 0.05f}, {1.55f, 0.5f, 3.5f}}};
    s.brakeLight = {-0.6f, -0.22f, -1.78f};
    s.fog = {-0.76f, -0.55f, -1.65f};
    s.eyes = {-0.5f, 0.61f, -0.3f};
    return s;
}

CarSheet car2() {
    // The truck with milk cans: long, heavy, the steadiest on its tyres.
    CarSheet s{};
    s.number = 2;
    s.mass = 1350.0f;
    s.groundY = -0.75f;
    s.centerOfMass = {0.0f, -0.2f, 0.0f};
    s.forceLift = 0.3f;
    s.maxRpm = 600.0f;  // 26.4 m/s
    s.torque = 2600.0f;
    s.gripUse = 0.65f;
    s.front = {1.55f, 1.64f, 0.42f, 0.26f, 30.0f, fwd(kUndriven), side(1.1f)};
    s.rear = {-1.5f, 1.64f, 0.42f, 0.28f, 30.0f, fwd(0.0f), side(1.35f)};
    s.chassis = {{{0.0f, -0.15f, 0.0f}, {1.7f, 0.6f, 4.7f}}};  // frame and bed; the cab rides on it
    s.brakeLight = {-0.75f, -0.05f, -2.37f};
    s.fog = {-0.82f, -0.5f, -2.05f};
    s.eyes = {-0.62f, 1.05f, 0.77f};
    return s;
}

CarSheet car3() {
    // The hot rod: a long nose full of engine, big rear tyres, driver at the back.
    CarSheet s{};
    s.number = 3;
    s.mass = 1100.0f;
    s.groundY = -0.75f;
    s.centerOfMass = {0.0f, -0.3f, -0.45f};
    s.forceLift = 0.25f;
    s.maxRpm = 690.0f;  // 31.8 m/s
    s.torque = 3200.0f;
    s.gripUse = 0.8f;
    s.front = {1.6f, 1.5f, 0.34f, 0.2f, 20.0f, fwd(kUndriven), side(1.05f)};
    s.rear = {-2.2f, 1.62f, 0.44f, 0.4f, 35.0f, fwd(0.0f), side(1.1f)};
    s.chassis = {{{0.0f, -0.27f, -0.35f}, {1.15f, 0.45f, 4.9f}}};
    s.brakeLight = {-0.57f, -0.22f, -2.82f};
    s.fog = {-0.81f, -0.5f, -2.75f};
    s.eyes = {-0.331f, 1.115f, -1.811f};
    return s;
}

CarSheet car4() {
    // The four-wheel-drive tractor wreck: tractor wheels behind, a diesel drum for
    // a bonnet, a tall cabin; heavy, so its centre of mass is kept low and its track wide.
    CarSheet s{};
    s.number = 4;
    s.mass = 1550.0f;
    s.groundY = -0.7f;
    s.centerOfMass = {0.0f, -0.1f, 0.15f};
    s.forceLift = 0.35f;
    s.maxRpm = 470.0f;  // 30.6 m/s on the big wheels
    s.torque = 2000.0f;
    s.gripUse = 0.6f;
    s.allWheelDrive = true;
    s.front = {1.6f, 1.6f, 0.42f, 0.3f, 30.0f, fwd(0.0f), side(1.1f)};
    s.rear = {-1.0f, 1.8f, 0.62f, 0.42f, 55.0f, fwd(0.0f), side(1.25f)};
    s.chassis = {{{0.0f, 0.0f, 0.35f}, {1.3f, 0.6f, 3.9f}}};  // the frame; the cab rides on it
    s.brakeLight = {-0.42f, 0.05f, -1.62f};
    s.fog = {-0.9f, -0.45f, -1.75f};
    s.eyes = {-0.867f, 1.6f, 0.093f};
    return s;
}

CarSheet car5() {
    // The alchemist's apparatus: a boiler up front, a throne high at the back;
    // the least grip of the six, a tail that wanders.
    CarSheet s{};
    s.number = 5;
    s.mass = 1150.0f;
    s.groundY = -0.6f;
    s.centerOfMass = {0.0f, -0.1f, -0.05f};
    s.forceLift = 0.28f;
    s.maxRpm = 620.0f;  // 26.0 m/s
    s.torque = 2300.0f;
    s.gripUse = 0.75f;
    s.front = {1.4f, 1.5f, 0.4f, 0.22f, 25.0f, fwd(kUndriven), side(0.95f)};
    s.rear = {-1.3f, 1.64f, 0.4f, 0.26f, 25.0f, fwd(0.0f), side(1.1f)};
    s.chassis = {{{0.0f, -0.15f, 0.0f}, {1.4f, 0.4f, 4.0f}}};
    s.brakeLight = {-0.6f, -0.05f, -2.02f};
    s.fog = {-0.82f, -0.4f, -1.85f};
    s.eyes = {-0.82f, 1.65f, -0.97f};
    return s;
}

CarSheet car6() {
    // The red-wheeled buggy: driver well forward, engine out at the back.
    CarSheet s{};
    s.number = 6;
    s.mass = 900.0f;
    s.groundY = -1.0f;
    s.centerOfMass = {0.0f, -0.55f, 1.0f};
    s.forceLift = 0.25f;
    s.maxRpm = 630.0f;  // 26.4 m/s
    s.torque = 2200.0f;
    s.gripUse = 0.7f;
    s.front = {2.5f, 1.5f, 0.36f, 0.24f, 22.0f, fwd(kUndriven), side(1.0f)};
    s.rear = {0.0f, 1.56f, 0.4f, 0.3f, 25.0f, fwd(0.0f), side(1.2f)};
    s.chassis = {{{0.0f, -0.5f, 1.2f}, {1.2f, 0.45f, 3.8f}}};
    s.brakeLight = {-0.5f, -0.4f, -0.72f};
    s.fog = {-0.78f, -0.75f, -0.55f};
    s.eyes = {-0.494f, 0.254f, 1.47f};
    return s;
}

// Forward stiffness at which full torque takes gripUse of the tyre's grip at rest.
void setDrivenGrip(CarSheet& s, bool front) {
    AxleSheet& a = front ? s.front : s.rear;
    a.forward.stiffness = s.torque / a.radius / (s.gripUse * a.forward.extremumValue * wheelLoad(s, front));
}

}  // namespace

float wheelLoad(const CarSheet& s, bool front) {
    float wheelbase = s.front.z - s.rear.z;
    float share = front ? (s.centerOfMass.z - s.rear.z) / wheelbase : (s.front.z - s.centerOfMass.z) / wheelbase;
    return 0.5f * share * s.mass * 9.81f;
}

const CarSheet* carSheet(int n) {
    static const std::vector<CarSheet> rows = [] {
        std::vector<CarSheet> r = {car1(), car2(), car3(), car4(), car5(), car6()};
        for (CarSheet& s : r) {
            s.suspensionDistance = kTravel;
            s.spring = kSpring;
            s.damper = kDamper;
            s.targetPosition = kTarget;
            setDrivenGrip(s, false);
            if (s.allWheelDrive) setDrivenGrip(s, true);
        }
        return r;
    }();
    if (n < 1 || n > static_cast<int>(rows.size())) return nullptr;
    return &rows[n - 1];
}

}  // namespace content
