#pragma once
// Checks on a preference database from outside the store (tests, diagnostics).
// No SQLite types here: callers stay free of third-party headers.
#include <string>

namespace sr {

// Opens the file read-only and runs SQLite's quick_check on it: "ok", or the
// first problem found and how many more, in one line, or why the file could
// not be opened.
std::string checkPreferenceFile(const std::string& path);

}  // namespace sr
