#pragma once
// The game clock, in seconds. Hosts advance it; components only read it.
// During a physics step, now() is the time of that step and frameDuration() is
// the step length, so code that integrates over "this tick" works in both hooks.
namespace sr {

class Clock {
public:
    float now() const { return static_cast<float>(inPhysics_ ? physicsTime_ : time_); }
    float frameDuration() const { return inPhysics_ ? physicsStep_ : frameDt_; }
    float realFrameDuration() const { return realDt_; }
    float physicsStep() const { return physicsStep_; }
    void setPhysicsStep(float s) { physicsStep_ = s > 0.0f ? s : 0.02f; }
    bool inPhysicsStep() const { return inPhysics_; }
    long frameCount() const { return frames_; }
    double preciseNow() const { return time_; }

private:
    friend class Engine;
    double time_ = 0.0;         // game time at the start of the current frame
    double physicsTime_ = 0.0;  // game time of the latest physics step
    float frameDt_ = 0.0f;
    float realDt_ = 0.0f;
    float physicsStep_ = 0.02f;
    bool inPhysics_ = false;
    long frames_ = 0;
};

}  // namespace sr
