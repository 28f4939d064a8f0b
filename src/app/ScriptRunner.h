#pragma once
// A small script language that plays the game as a person would, through named
// controls, for tests and demos. One command a line; '#' starts a comment;
// "double quotes" hold text with spaces.
//
//   tap NAME                 press and release a control (one frame held)
//   hold NAME / release NAME keep a control pressed (its own finger) / let go
//   slide NAME VALUE [SECS]  move a slider to VALUE and let go; with SECS a finger
//                            holds it there for SECS of game time first (steering)
//   pick NAME INDEX          choose a dropdown entry
//   drag NAME DX DY [SECS]   drag from the control's centre by DX, DY pixels
//   tilt X [Y [Z]]           accelerometer reading, in g
//   wait SECONDS             let game time pass
//   autopilot on|off         hand the car to the autopilot, or take it back
//   wait-shown NAME [SECS]   wait until the object is shown (default limit 60 s)
//   wait-hidden NAME [SECS]  wait until it is off the screen: hidden (or a parent), or gone
//   print NAME               the text (or value) of a named object
//   print Owner.field        a class-level field, e.g. Scenario.res
//   expect NAME "TEXT"       fail unless the named text reads exactly TEXT
//   expect Owner.field VALUE fail unless the field reads VALUE (compared as a value)
//   quit                     end the run here
// A failed command stops the run with exit status 1 and names the line.
// Numbers are finite; waits run from 0 to kLongestWait seconds. A script is UTF-8
// text of at most kMaxScriptBytes, with no control characters but tabs.
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace sr {
class Engine;
class UiSystem;
class UiControl;
}  // namespace sr

namespace app {

// Far beyond any script a person writes (some 20 000 lines), small enough that
// reading a device or a huge file by mistake stops at once.
inline constexpr size_t kMaxScriptBytes = 1 << 20;

class ScriptRunner {
public:
    ScriptRunner(sr::Engine& engine, sr::UiSystem& ui, std::ostream& out, std::ostream& err);

    // Called for "autopilot on|off"; without it the command fails.
    std::function<void(bool)> setAutopilot;
    // Runs one frame of the game (the host's frame, with its extras).
    std::function<void()> stepFrame;

    bool loadFile(const std::string& path);
    void loadText(const std::string& text, const std::string& sourceName = "script");
    // Runs the whole script; 0 when every command succeeded.
    int run();

    static std::vector<std::string> tokenize(const std::string& line, std::string* error);

private:
    struct Line {
        int number;
        std::vector<std::string> words;
    };
    bool execute(const Line& l, std::string& why);
    void frames(float seconds);
    bool seconds(const std::string& word, float& out, std::string& why) const;
    sr::UiControl* findControl(const std::string& name, std::string& why) const;
    std::string describe(const std::string& name, bool& found) const;

    sr::Engine& engine_;
    sr::UiSystem& ui_;
    std::ostream& out_;
    std::ostream& err_;
    std::string source_;
    std::vector<Line> lines_;
    std::string loadError_;
    int nextFinger_ = 100;
    std::vector<std::pair<std::string, int>> held_;
    bool quit_ = false;
};

}  // namespace app
