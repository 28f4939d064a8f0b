#pragma once
// One running game: the engine with its store, seed and UI input, the assembled
// scene, and the optional autopilot. Each host (headless, window) owns one.
#include <functional>
#include <memory>

#include "app/Autopilot.h"
#include "app/Options.h"
#include "platform/Engine.h"
#include "platform/Ui.h"

namespace app {

class GameSession {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // Opens the store (`storeFile` inside the data folder), seeds the draws, adds
    // the UI input and assembles the game scene; `beforeScene`, if given, is
    // called with the engine between the last two (systems it adds run after the
    // UI input, as the window's renderers must).
    GameSession(const Options& options, const char* storeFile,
                const std::function<void(sr::Engine&)>& beforeScene = {});
    // Waits for the tracks still being made ahead (a quit from the garage).
    ~GameSession();

    sr::Engine& engine() { return engine_; }
    sr::UiSystem& ui() { return ui_; }

    // Hands the car to an autopilot driving these waypoints (replacing any before).
    void setAutopilot(std::unique_ptr<Autopilot> a) { autopilot_ = std::move(a); }
    Autopilot* autopilot() { return autopilot_.get(); }
    // The game's own loop (no course on the command line): switched on, the
    // autopilot drives the route of the track chosen in the garage, from its first
    // waypoint, as that track stands once the garage is left; off, it lets go.
    void autopilotOnChosenTrack(bool on);

    // One frame: the autopilot's fingers move, then the engine runs the frame of
    // `dt` game seconds (`realDt` of wall time; the headless host has no other).
    void frame(float dt, float realDt);
    void frame(float dt = kFrame) { frame(dt, dt); }

private:
    sr::Engine engine_;
    sr::UiSystem ui_{engine_};
    std::unique_ptr<Autopilot> autopilot_;
};

}  // namespace app
