#pragma once
// The game's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::string dataDir;            // empty: the default data folder
    std::optional<uint64_t> seed;   // random draws; none = from the clock
    std::optional<float> quitAfter; // seconds of game time
    std::string script;             // a script of named-control commands to play
    bool listControls = false;      // print every named control and exit
    bool provingGround = false;     // drive on the proving ground instead of the game
    int car = 1;                    // car 1..6 for the proving ground
    bool autopilot = false;         // the autopilot drives
    bool fullscreen = false;        // the window host starts full screen
    std::string screenshot;         // the window host saves a PNG of one frame here
    float screenshotAt = 0.0f;      // s of game time of that frame (--at)
};

struct ParseResult {
    Options options;
    std::string error;  // one line, empty when the command line is fine
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usageText();

}  // namespace app
