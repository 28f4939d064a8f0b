#pragma once
// The game's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The longest stretch of game time a run may be asked for (--quit-after, --at, a
// script's waits): a day, some 5.2 million frames of 1/60 s. Beyond it a wait is a
// typing slip rather than a plan, and the game's float clock grows too coarse
// for a frame (at 2^19 s a 1/60 s step no longer moves it).
inline constexpr float kLongestWait = 86400.0f;  // s

// A stretch of game time as typed: a finite number of seconds from 0 to kLongestWait.
bool parseSeconds(const std::string& s, float& out);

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
    std::optional<int> track;       // 0..5: drive a run on this track straight away
    int car = 1;                    // car 1..6 for the proving ground or the track
    bool autopilot = false;         // the autopilot drives
    bool fullscreen = false;        // the window host starts full screen
    int windowWidth = 1280;         // the window host's window, pixels (--window-size)
    int windowHeight = 720;
    std::string screenshot;         // the window host saves a PNG of one frame here
    float screenshotAt = 0.0f;      // s of game time of that frame (--at)
    bool uncapped = false;          // the window host draws as fast as it can (no pacing, no vsync)
    std::string frameLog;           // the window host writes one line a frame here: its times and work
    bool hiddenWindow = false;      // the window host never maps its window: it draws where nobody sees
    bool warmShaders = false;       // compile the shaders for this machine's driver ahead, then exit
};

// A timed run from the command line, on the proving ground or a track.
inline bool drivesCourse(const Options& o) { return o.provingGround || o.track.has_value(); }

struct ParseResult {
    Options options;
    std::string error;  // one line, empty when the command line is fine
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usageText();

}  // namespace app
