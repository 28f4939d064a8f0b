#pragma once
// A player that happens to be a program. It looks at the screen (where the car
// is, which way it points, the speed dial and the throttle bar) and works the
// same on-screen controls a person's fingers would: gas, brake and reverse
// pedals and the steering slider, or the phone's tilt in tilt mode. It never
// touches the physics.
#include <vector>

#include "platform/Math.h"

namespace sr {
class Engine;
class UiSystem;
class SceneObject;
}  // namespace sr

namespace app {

struct AutopilotStyle {
    float cruiseSpeed = 16.0f;   // m/s on gentle road
    float cornerSpeed = 10.0f;   // m/s where the road bends hard
    float lookAhead = 9.0f;      // m to the point it steers at
    float waypointReach = 7.0f;  // m at which a waypoint counts as passed
};

class Autopilot {
public:
    Autopilot(sr::Engine& engine, sr::UiSystem& ui, std::vector<sr::Vec3> waypoints, AutopilotStyle style = {});
    ~Autopilot();

    void setEnabled(bool on);
    bool enabled() const { return enabled_; }
    // Looks at the scene and moves its fingers; call once before each frame.
    void update();
    // Waypoints passed so far; all of them once it has driven the course.
    size_t reached() const { return next_; }
    bool done() const { return next_ >= waypoints_.size(); }

private:
    enum Finger { Gas = 1, Brake, Reverse, Steer };
    void press(Finger f, const char* control);
    void lift(Finger f, const char* control);
    bool down(Finger f) const { return held_[f]; }
    void steerTo(float command);
    void letGoOfEverything();
    sr::SceneObject* car() const;
    sr::Vec3 aimPoint(sr::Vec3 carPos);
    float targetSpeed() const;

    sr::Engine& engine_;
    sr::UiSystem& ui_;
    std::vector<sr::Vec3> waypoints_;
    AutopilotStyle style_;
    bool enabled_ = false;
    size_t next_ = 0;
    bool held_[5] = {};
    float stuckFor_ = 0.0f;      // s spent barely moving with the throttle on
    float reverseFor_ = 0.0f;    // s left of a backing-out manoeuvre
    float brakeFor_ = 0.0f;      // s left of a brake press
    float lastSteer_ = 0.0f;
};

}  // namespace app
