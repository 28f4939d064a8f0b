#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "app/ControlPoints.h"
#include "menu/MenuScript.h"
#include "platform/Engine.h"
#include "platform/Ui.h"
#include "vehicle/ButtonManager.h"

namespace app {
namespace {

constexpr int kFingerBase = 700;  // pointer ids of the autopilot's fingers
constexpr float kMaxSteerDeg = 25.0f;

float headingDeg(sr::Vec3 v) { return std::atan2(v.x, v.z) * sr::kRad2Deg; }
float wrap180(float a) {
    while (a > 180.0f) a -= 360.0f;
    while (a < -180.0f) a += 360.0f;
    return a;
}
sr::Vec3 flat(sr::Vec3 v) { return {v.x, 0.0f, v.z}; }

sr::Vec2 centreOf(sr::UiSystem& ui, const char* name) {
    sr::UiControl* c = ui.control(name);
    return c ? app::centreOf(*c) : sr::Vec2{};
}


}  // namespace

Autopilot::Autopilot(sr::Engine& engine, sr::UiSystem& ui, std::vector<sr::Vec3> waypoints, AutopilotStyle style)
    : engine_(engine), ui_(ui), waypoints_(std::move(waypoints)), style_(style) {}

Autopilot::~Autopilot() = default;

void Autopilot::setEnabled(bool on) {
    if (enabled_ && !on) letGoOfEverything();
    enabled_ = on;
}

sr::SceneObject* Autopilot::car() const { return engine_.scene().find("player"); }

void Autopilot::press(Finger f, const char* control) {
    if (held_[f]) return;
    ui_.pointerDown(kFingerBase + f, centreOf(ui_, control));
    held_[f] = true;
}

void Autopilot::lift(Finger f, const char* control) {
    if (!held_[f]) return;
    ui_.pointerUp(kFingerBase + f, centreOf(ui_, control));
    held_[f] = false;
}

void Autopilot::letGoOfEverything() {
    lift(Gas, "GasPedal");
    lift(Brake, "BrakePedal");
    lift(Reverse, "ReversePedal");
    if (held_[Steer]) {
        ui_.pointerUp(kFingerBase + Steer, {});
        held_[Steer] = false;
    }
    engine_.input().acceleration = {0, -1, 0};
}

void Autopilot::steerTo(float command) {
    command = std::clamp(command, -1.0f, 1.0f);
    lastSteer_ = command;
    // As the driver controls steer: a sensitivity they would not use counts as 1.
    const float stored = ButtonManager::perception;
    float perception = std::isfinite(stored) && stored > 0.0f ? stored : 1.0f;
    float curve = ButtonManager::sqr > 0.0f ? ButtonManager::sqr : 1.0f;
    if (MenuScript::setRul == 2) {
        // Tilt: command = perception * 3 * |x|^curve, signed.
        float x = std::pow(std::fabs(command) / (3.0f * perception), 1.0f / curve);
        engine_.input().acceleration = {command < 0 ? -x : x, -1.0f, 0.0f};
        return;
    }
    // Slider: command = perception * |v|^curve, signed; find the v that gives it.
    float v = std::min(1.0f, std::pow(std::fabs(command) / perception, 1.0f / curve));
    if (command < 0) v = -v;
    auto* slider = dynamic_cast<sr::UiSlider*>(ui_.control("SteeringSlider"));
    if (!slider) return;
    sr::Vec2 p = sliderPoint(*slider, v);
    if (!held_[Steer]) {
        ui_.pointerDown(kFingerBase + Steer, p);
        held_[Steer] = true;
    } else {
        ui_.pointerMove(kFingerBase + Steer, p);
    }
}

sr::Vec3 Autopilot::aimPoint(sr::Vec3 carPos) {
    while (next_ < waypoints_.size() && distance(flat(waypoints_[next_]), flat(carPos)) < style_.waypointReach) ++next_;
    if (next_ >= waypoints_.size()) return waypoints_.empty() ? carPos : waypoints_.back();
    // Walk along the remaining polyline until lookAhead metres from the car.
    sr::Vec3 prev = flat(carPos);
    float left = style_.lookAhead;
    for (size_t i = next_; i < waypoints_.size(); ++i) {
        sr::Vec3 w = flat(waypoints_[i]);
        float d = distance(prev, w);
        if (d >= left) return prev + (w - prev) * (left / d);
        left -= d;
        prev = w;
    }
    return flat(waypoints_.back());
}

float Autopilot::targetSpeed() const {
    // Slow for the bend ahead: the sharpest turn between the next few waypoints.
    float sharpest = 0.0f;
    for (size_t i = next_; i + 2 < waypoints_.size() && i < next_ + 3; ++i) {
        float a = headingDeg(flat(waypoints_[i + 1] - waypoints_[i]));
        float b = headingDeg(flat(waypoints_[i + 2] - waypoints_[i + 1]));
        sharpest = std::max(sharpest, std::fabs(wrap180(b - a)));
    }
    float t = std::clamp(sharpest / 45.0f, 0.0f, 1.0f);
    return style_.cruiseSpeed + (style_.cornerSpeed - style_.cruiseSpeed) * t;
}

void Autopilot::update() {
    if (!enabled_) return;
    sr::SceneObject* c = car();
    if (!c) {
        letGoOfEverything();
        return;
    }
    const float dt = 1.0f / 60.0f;
    sr::Vec3 pos = c->placement().position();
    sr::Vec3 fwd = flat(c->placement().forward());
    float speed = ButtonManager::speedCar;  // what the speed dial shows

    if (sr::SceneObject* panel = engine_.scene().find("FinishPanel"); panel && panel->shown()) {
        // Finished: hands off the gas and the wheel while the panel is read. The
        // race has put the brake on; a brake finger already down stays down, as
        // lifting it would let the car roll away.
        lift(Gas, "GasPedal");
        lift(Reverse, "ReversePedal");
        if (held_[Steer]) {
            ui_.pointerUp(kFingerBase + Steer, {});
            held_[Steer] = false;
        }
        return;
    }
    if (done()) {
        // Past the finish: stop and stand.
        lift(Gas, "GasPedal");
        lift(Reverse, "ReversePedal");
        steerTo(0.0f);
        press(Brake, "BrakePedal");
        return;
    }

    sr::Vec3 aim = aimPoint(pos);
    float err = wrap180(headingDeg(aim - flat(pos)) - headingDeg(fwd));

    // Backing out of trouble: reverse with the wheel turned the other way.
    if (reverseFor_ > 0.0f) {
        reverseFor_ -= dt;
        lift(Gas, "GasPedal");
        lift(Brake, "BrakePedal");
        press(Reverse, "ReversePedal");
        steerTo(err > 0 ? -1.0f : 1.0f);
        if (reverseFor_ <= 0.0f) {
            lift(Reverse, "ReversePedal");
            press(Brake, "BrakePedal");  // the lever is negative: brake it back to zero
            brakeFor_ = 0.3f;
        }
        return;
    }

    steerTo(err / kMaxSteerDeg * 1.2f);

    if (brakeFor_ > 0.0f) {
        brakeFor_ -= dt;
        if (brakeFor_ <= 0.0f) lift(Brake, "BrakePedal");
        return;
    }

    float target = targetSpeed();
    if (std::fabs(err) > 35.0f) target = std::min(target, style_.cornerSpeed * 0.7f);
    if (speed > target + 2.5f) {
        // The throttle is a lever: braking drops it to zero; the gas builds it again.
        lift(Gas, "GasPedal");
        press(Brake, "BrakePedal");
        brakeFor_ = 0.25f;
        return;
    }
    if (speed < target - 0.5f && ButtonManager::currentLvl < 1.0f)
        press(Gas, "GasPedal");
    else
        lift(Gas, "GasPedal");

    // Stuck: the lever is up but the car does not move.
    if (ButtonManager::currentLvl > 0.3f && speed < 0.6f)
        stuckFor_ += dt;
    else
        stuckFor_ = 0.0f;
    if (stuckFor_ > 2.5f) {
        stuckFor_ = 0.0f;
        lift(Gas, "GasPedal");
        press(Brake, "BrakePedal");
        lift(Brake, "BrakePedal");
        reverseFor_ = 2.0f;
    }
}

}  // namespace app
