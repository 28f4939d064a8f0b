#pragma once
// The running application: its version, quitting, the log.
#include <string>
#include <string_view>

namespace sr {

// Version string of this build ("0.1.0"); the menu shows it as "Ver 0.1.0".
const char* gameVersion();

class Application {
public:
    std::string version() const { return gameVersion(); }
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    void log(std::string_view line) const;

private:
    bool quitRequested_ = false;
};

}  // namespace sr
