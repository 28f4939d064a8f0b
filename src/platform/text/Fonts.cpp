/*
 * Finds the regular and bold font files by name in a list of folders and opens them through
 * FontFace. The FontSet constructor runs openFace for each, which calls findFontFile, then
 * FontFace::open, and turns a failure into a log line and a null face. A missing regular face ends
 * construction early and leaves the set unavailable; a missing bold one costs only the weight, as
 * bold() then hands out the regular face.
 */
#include "platform/text/Fonts.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/Log.h"

namespace sr::text {

namespace fs = std::filesystem;

std::vector<std::string> standardFontDirs() {
    std::vector<std::string> dirs = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                                     "/usr/share/fonts/TTF", "/usr/share/fonts", "/usr/local/share/fonts"};
    // An empty variable counts as unset; joined as it stands it would give "/fonts" at the root.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) dirs.push_back(std::string(data) + "/fonts");
    if (const char* home = std::getenv("HOME"); home && *home) {
        dirs.push_back(std::string(home) + "/.local/share/fonts");
        dirs.push_back(std::string(home) + "/.fonts");
    }
    return dirs;
}

// Folder order wins: a match nested in an earlier folder beats one lying directly in a later
// folder. A folder that does not exist sets ec, which skips the walk and moves on to the next.
std::string findFontFile(const std::string& fileName, const std::vector<std::string>& dirs) {
    std::error_code ec;
    for (const std::string& dir : dirs) {
        const fs::path direct = fs::path(dir) / fileName;
        if (fs::is_regular_file(direct, ec)) return direct.string();
        // Two levels down covers truetype/dejavu under /usr/share/fonts.
        fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            if (it.depth() >= 2) {
                it.disable_recursion_pending();
                continue;
            }
            if (it->path().filename() == fileName && it->is_regular_file(ec)) return it->path().string();
        }
        ec.clear();
    }
    return "";
}

namespace {

std::unique_ptr<FontFace> openFace(const std::string& fileName, const std::vector<std::string>& dirs, bool required) {
    const std::string path = findFontFile(fileName, dirs);
    if (path.empty()) {
        if (required) {
            std::string where;
            for (const std::string& d : dirs) where += (where.empty() ? "" : ", ") + d;
            logLine("text: no " + fileName + " in " + where + " (install fonts-dejavu-core); the game shows no text");
        }
        return nullptr;
    }
    std::string why;
    auto face = FontFace::open(path, &why);
    if (!face) logLine("text: " + why + (required ? "; the game shows no text" : ""));
    return face;
}

}  // namespace

FontSet::FontSet(std::vector<std::string> dirs) {
    regular_ = openFace(kRegularFontFile, dirs, true);
    // Bold is not tried alone, since available() goes by the regular face.
    if (!regular_) return;
    bold_ = openFace(kBoldFontFile, dirs, false);
    if (!bold_) logLine(std::string("text: no ") + kBoldFontFile + "; bold texts use " + kRegularFontFile);
}

FontSet::~FontSet() = default;

}  // namespace sr::text
