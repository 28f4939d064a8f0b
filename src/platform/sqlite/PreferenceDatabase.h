#pragma once
// The preference database file itself, below the store: judging what lies at
// the path, setting up a new file, loading it, writing batches of values, and
// moving an unusable file aside. Used by the store only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace sr::prefdb {

enum class Kind : int { Int = 1, Float = 2 };

struct Value {
    Kind kind = Kind::Int;
    int i = 0;
    float f = 0.0f;
};

using ValueMap = std::map<std::string, Value, std::less<>>;

// One open database with its prepared write. Not shared between threads: the
// store hands it to its writer thread for good.
class Database {
public:
    Database(sqlite3* db, sqlite3_stmt* upsert) : db_(db), upsert_(upsert) {}
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Writes every value in one transaction, durable once this returns: an
    // empty string, or why nothing of it was written.
    std::string write(const ValueMap& values);

private:
    sqlite3* db_;
    sqlite3_stmt* upsert_;
};

enum class Verdict {
    Ours,      // open and loaded
    Damaged,   // not usable as it is: move it aside and start fresh
    Unusable,  // cannot be used, but must not be moved (locked, a folder, newer game)
};

struct Opened {
    Verdict verdict = Verdict::Unusable;
    std::string problem;
    std::unique_ptr<Database> db;  // set when Ours
    ValueMap values;
    int skipped = 0;  // rows that made no sense (edited by hand?)
};

// Opens, judges, sets up when new, and loads the file at `path` (":memory:"
// for an in-memory database). The judging and the setting up happen in one
// write transaction, so a second instance that meets the same new file at the
// same moment waits for the first and then sees it whole.
Opened openDatabase(const std::string& path);

// Opens the file read-only and runs SQLite's quick_check on it: "ok", or the
// problems found summed up in one line, or why the file could not be opened.
std::string checkFile(const std::string& path);

// ---- files and folders (PreferenceFiles.cpp) ---------------------------------

std::string errnoText(int err);
std::string parentOf(const std::string& path);
bool pathExists(const std::string& path);
// Makes a new directory entry (a created file, a rename) survive a power cut.
void syncDir(const std::string& dir);
// mkdir -p, private to the player (0700). Returns 0 or an errno.
int makeDirs(const std::string& dir);
// Moves a file we will not use to <path>.damaged-YYYYMMDD-HHMMSS[-N], with its
// journal/WAL companions. Returns false with `problem` set when anything could
// not be moved; `aside` is set as soon as the main file has moved.
bool moveAside(const std::string& path, std::string& aside, std::string& problem);

}  // namespace sr::prefdb
