#pragma once
// A timed run straight from the command line, on the proving ground or on one of
// the six tracks: the chosen car at the start, the race display on, and the
// autopilot (or a script, or a person in the window) at the wheel.
// Prints every screen message as it appears and, at the finish, the finish
// panel's title and time lines. Both hosts use it: the headless one ends the
// process at the finish, the window host keeps showing the finish panel.
//
// A track run is a real run, as if the garage had been left with that track and
// car: the car stands where the garage drops it, the track is built around it,
// and the best time is the player's own record in the game's store. The proving
// ground keeps its best time in its own store file beside the game's, so test
// drives there never touch the player's track records.
#include <ostream>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Scene.h"

#include "app/GameSession.h"
#include "app/Options.h"

namespace app {

inline constexpr const char* kProvingGroundStore = "proving-ground.db";
inline constexpr float kRunLimit = 600.0f;            // s of game time to reach the finish
inline constexpr float kAutopilotSettle = 2.5f;        // s the car stands before the autopilot drives

class CourseRun {
public:
    CourseRun(GameSession& session, const Options& options, std::ostream& out, std::ostream& err);

    // Builds the proving ground or the track into the session's scene and drops the
    // car; false (with a line on `err`) when the course or the car cannot be built.
    bool setUp();
    // After every frame: prints new screen messages and the finish lines, and
    // hands the car to the autopilot once it has settled (with --autopilot).
    void afterFrame();

    // Drives again: a fresh copy of the car at the start (the course built again
    // if the finish panel's "Garage" took it away), the race display reset and the
    // finish panel away; the stored best and the split references stay,
    // so the next run is compared with this one. The autopilot, if it drove,
    // drives again after the car has settled.
    void restart();

    bool finished() const { return finished_; }
    // The crash watch gave the car up after the Start gate and before the finish.
    bool givenUp() const { return givenUp_; }

private:
    // The proving ground or the track, with the car's start and the autopilot's route.
    bool buildCourse();
    void placeCar();
    void pollMessage();
    void printFinish();

    GameSession& session_;
    const Options& options_;
    std::ostream& out_;
    std::ostream& err_;
    std::string lastMessage_;
    sr::Vec3 start_{};
    float startYaw_ = 0.0f;
    std::vector<sr::Vec3> waypoints_;
    float settleUntil_ = 0.0f;
    bool started_ = false, finished_ = false, givenUp_ = false, autopilotOn_ = false;
};

// The menu's full-screen root; the window and the headless game open on it.
inline constexpr const char* kMenuScreenName = "MenuScreen";

// What a run from the command line does once the scene's components are created:
// the menu, a first launch's help page and the start-up fade go out of the way.
void leaveMenuForRun(sr::Scene& scene);

// The store file a run on this command line uses.
const char* courseStore(const Options& options);

// The headless run: exit 0 at the finish; 1 when the car is given
// up or the finish is not reached within kRunLimit of game time.
int runCourse(const Options& options);

}  // namespace app
