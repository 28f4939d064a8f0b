// Where the game keeps its data, following the XDG base-directory rules.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/PreferenceStore.h"

namespace sr {
namespace {

bool isAbsolute(const char* path) { return path && path[0] == '/'; }

std::string join(std::string dir, const char* tail) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    if (dir.back() != '/') dir += '/';
    return dir + tail;
}

// $HOME when it is usable, else the account's home from the user database
// (services and stripped environments start us without HOME).
std::string homeDir() {
    const char* home = std::getenv("HOME");
    if (isAbsolute(home)) return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buf.data(), buf.size(), &found) == 0 && found &&
        isAbsolute(found->pw_dir))
        return found->pw_dir;
    return {};
}

}  // namespace

std::string defaultDataDir() {
    // The XDG rules say an empty or relative XDG_DATA_HOME is to be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (isAbsolute(xdg)) return join(xdg, "scraprally");
    std::string home = homeDir();
    // No home at all: the working folder is the only place left.
    if (home.empty()) return "scraprally";
    return join(home, ".local/share/scraprally");
}

}  // namespace sr
