#pragma once
// What the tests of the window host share: the environment they run the binary
// in, a scratch folder, and whether a window can be opened here at all.
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

#include "platform/sdl/GlWindow.h"

namespace apptest {

// Sets an environment variable (or removes it, for nullopt) for one scope.
class EnvVar {
public:
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~EnvVar() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

struct ScratchDir {
    std::string path;
    ScratchDir() {
        char tmpl[] = "/tmp/scraprally-window-XXXXXX";
        path = mkdtemp(tmpl) ? tmpl : "/tmp";
    }
    ~ScratchDir() { std::system(("rm -rf " + path).c_str()); }
};

// Writes `text` to the file `name` in `dir` and gives its path.
inline std::string scriptFile(const ScratchDir& dir, const std::string& name, const std::string& text) {
    const std::string path = dir.path + "/" + name;
    std::ofstream(path) << text;
    return path;
}

inline bool haveXDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

// Whether SDL's offscreen driver gives a GL context here (no X display needed).
inline bool offscreenGlWorks(std::string* why) {
    sr::sdl::GlWindow::Settings s;
    s.visible = false;
    s.allowOffscreen = true;
    return sr::sdl::GlWindow::open(s, why) != nullptr;
}

// For a run of the binary in a window: an X display if there is one, else SDL's
// offscreen driver (set in the returned scope); false, with the reason, when
// neither can give a GL context.
inline bool windowCanOpen(std::optional<EnvVar>& driver, std::string* why) {
    if (haveXDisplay()) return true;
    if (!offscreenGlWorks(why)) return false;
    driver.emplace("SDL_VIDEODRIVER", "offscreen");
    return true;
}

}  // namespace apptest
