// The preference store kept in one SQLite database file.
//
// Reads come from a cache filled at open, so the physics step never waits on
// the disk. Every set goes straight to the database in its own autocommit
// transaction (write-through) and is on the platter when it returns. Values a
// second game instance writes later are not seen until the next open; on disk
// each key simply holds whichever instance wrote it last.
//
// Journal mode: the default rollback journal (DELETE), not WAL. Our sets are
// rare and our reads happen only at open, so WAL's reader/writer concurrency
// buys nothing, while it needs a shared-memory -shm file that breaks on
// network-mounted homes and keeps recent commits in a -wal file that a player
// copying preferences.db alone would lose. The rollback journal relies only on
// POSIX file locks, which every filesystem a home folder lives on provides,
// and leaves a single self-contained file between sets.
#include "platform/sqlite/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <utility>

#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace sr {
namespace {

// "SRal" in ASCII: marks the database header as ours, so another program's
// SQLite file is recognised as foreign instead of being written into.
constexpr std::uint32_t kApplicationId = 0x5352616c;
constexpr int kSchemaVersion = 1;
// Long enough to ride out another instance's commit (a few fsyncs on a slow
// disk), short enough that a stuck lock does not freeze the game for long.
constexpr int kBusyTimeoutMs = 2000;
// Offsets in the 100-byte SQLite file header.
constexpr std::size_t kHeaderSize = 100;
constexpr std::size_t kApplicationIdOffset = 68;

const char* const kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

enum class Kind : int { Int = 1, Float = 2 };

struct Value {
    Kind kind = Kind::Int;
    int i = 0;
    float f = 0.0f;
};

using ValueMap = std::map<std::string, Value, std::less<>>;

std::string errnoText(int err) { return std::strerror(err); }

// ---- files and folders ------------------------------------------------------

bool pathExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::string parentOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return {};
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Makes a new directory entry (a created file, a rename) survive a power cut.
void syncDir(const std::string& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// mkdir -p, private to the player (0700). Returns 0 or an errno.
int makeDirs(const std::string& dir) {
    if (dir.empty() || pathExists(dir)) return 0;
    if (int err = makeDirs(parentOf(dir))) return err;
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    syncDir(parentOf(dir));
    return 0;
}

// Rename that never replaces an existing file. RENAME_NOREPLACE makes the
// check atomic against a second instance doing the same; filesystems without
// it get a plain check first.
int renameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    if (pathExists(to)) return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Moves a file we will not use to <path>.damaged-YYYYMMDD-HHMMSS[-N], together
// with its journal/WAL companions (renamed to the same base, so SQLite still
// pairs them if someone opens the kept copy). A companion left behind would be
// replayed into, or deleted by SQLite beside, the fresh file.
// Returns false with `problem` set when anything could not be moved; `aside`
// is set as soon as the main file has moved.
bool moveAside(const std::string& path, std::string& aside, std::string& problem) {
    const std::string base = path + ".damaged-" + timestamp();
    for (int n = 1; n < 1000; ++n) {
        std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        bool taken = pathExists(name);
        for (const char* suffix : kCompanionSuffixes) taken = taken || pathExists(name + suffix);
        if (taken) continue;
        int err = renameNoReplace(path, name);
        if (err == EEXIST) continue;
        if (err) {
            problem = "cannot rename it: " + errnoText(err);
            return false;
        }
        aside = name;
        for (const char* suffix : kCompanionSuffixes) {
            if (!pathExists(path + suffix)) continue;
            if (int e = renameNoReplace(path + suffix, name + suffix)) {
                problem = std::string("cannot move its ") + suffix + " file: " + errnoText(e);
                return false;
            }
        }
        syncDir(parentOf(path));
        return true;
    }
    problem = "no free name to move it to";
    return false;
}

// ---- SQLite helpers ---------------------------------------------------------

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt); }
};

bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Runs one fixed statement to the end, ignoring any rows (pragmas answer with one).
int run(sqlite3* db, const char* sql) {
    Statement s;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {}
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Runs a fixed single-integer query (a pragma or a count).
int queryInt(sqlite3* db, const char* sql, std::int64_t& out) {
    Statement s;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(s.stmt);
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
    out = sqlite3_column_int64(s.stmt, 0);
    return SQLITE_OK;
}

// Runs quick_check: true with "ok", or false with the first problem in `what`
// and the SQLite result code in `rc` (SQLITE_OK when the check itself ran).
bool quickCheck(sqlite3* db, std::string& what, int& rc) {
    Statement s;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &s.stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(s.stmt);
    if (rc != SQLITE_ROW) {
        what = sqlite3_errmsg(db);
        return false;
    }
    rc = SQLITE_OK;
    const unsigned char* text = sqlite3_column_text(s.stmt, 0);
    what = text ? reinterpret_cast<const char*>(text) : "";
    return what == "ok";
}

// ---- opening ----------------------------------------------------------------

enum class Verdict {
    Ours,      // open and loaded
    Damaged,   // not usable as it is: move it aside and start fresh
    Unusable,  // cannot be used, but must not be moved (locked, a folder, newer game)
};

struct Opened {
    Verdict verdict = Verdict::Unusable;
    std::string problem;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    ValueMap values;
    int skipped = 0;  // rows that made no sense (edited by hand?)
};

Opened fail(Verdict v, std::string problem) {
    Opened o;
    o.verdict = v;
    o.problem = std::move(problem);
    return o;
}

// Judges the file from its raw header before SQLite touches it: on a file that
// is not ours, SQLite would replay or delete a -journal/-wal lying beside it.
// Returns true when SQLite may go on (absent, empty, or an SQLite file that is
// ours or unmarked).
bool checkRawFile(const std::string& path, Opened& out) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return true;  // new file
    if (S_ISDIR(st.st_mode)) {
        out = fail(Verdict::Unusable, "it is a folder");
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        out = fail(Verdict::Unusable, "it is not a regular file");
        return false;
    }
    if (st.st_size == 0) return true;  // created but never written: new
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        out = fail(Verdict::Unusable, "cannot read it: " + errnoText(errno));
        return false;
    }
    unsigned char header[kHeaderSize];
    ssize_t got = ::read(fd, header, sizeof header);
    int err = errno;
    ::close(fd);
    if (got < 0) {
        out = fail(Verdict::Unusable, "cannot read it: " + errnoText(err));
        return false;
    }
    static const char kMagic[] = "SQLite format 3";  // 16 bytes with its NUL
    if (got < 16 || std::memcmp(header, kMagic, 16) != 0) {
        out = fail(Verdict::Damaged, "not an SQLite database");
        return false;
    }
    if (static_cast<std::size_t>(got) < kHeaderSize) {
        out = fail(Verdict::Damaged, "cut short inside the database header");
        return false;
    }
    const unsigned char* p = header + kApplicationIdOffset;
    std::uint32_t appId = std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 |
                          std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
    if (appId != 0 && appId != kApplicationId) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "another program's database (application id 0x%08x)", appId);
        out = fail(Verdict::Damaged, buf);
        return false;
    }
    return true;
}

// Result code to verdict for a failure while reading the file through SQLite.
Opened failFromSqlite(sqlite3* db, int rc, const std::string& doing) {
    std::string msg = doing + ": " + sqlite3_errmsg(db);
    return fail(isDamage(rc) ? Verdict::Damaged : Verdict::Unusable, msg);
}

// Checks, prepares and loads. `db` is open; on any verdict but Ours the caller
// closes it.
Opened prepare(sqlite3* db, const std::string& path, bool inMemory) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    std::string what;
    int rc = SQLITE_OK;
    if (!quickCheck(db, what, rc)) {
        if (rc != SQLITE_OK) return failFromSqlite(db, rc, "reading it");
        return fail(Verdict::Damaged, "integrity check failed: " + what);
    }

    std::int64_t appId = 0, version = 0, objects = 0;
    if ((rc = queryInt(db, "PRAGMA application_id", appId)) != SQLITE_OK ||
        (rc = queryInt(db, "PRAGMA user_version", version)) != SQLITE_OK ||
        (rc = queryInt(db, "SELECT count(*) FROM sqlite_master", objects)) != SQLITE_OK)
        return failFromSqlite(db, rc, "reading its header");

    bool isNew = appId == 0 && objects == 0;
    if (!isNew) {
        if (static_cast<std::uint32_t>(appId) != kApplicationId)
            return fail(Verdict::Damaged, "another program's database (unmarked, with " +
                                              std::to_string(objects) + " tables or indexes)");
        // A file from a later version of the game: leave it for that version.
        if (version > kSchemaVersion)
            return fail(Verdict::Unusable,
                        "written by a newer version of the game (format " + std::to_string(version) + ")");
        if (version < kSchemaVersion)
            return fail(Verdict::Damaged, "unknown format " + std::to_string(version));
    }

    // Changing away from WAL (a file someone else switched) needs the file to
    // ourselves; when it is busy, WAL is left as it is, which is just as safe.
    run(db, "PRAGMA journal_mode=DELETE");
    // EXTRA, not FULL: in DELETE mode a commit is the unlinking of the
    // journal, and only EXTRA syncs the folder after it. With FULL a power
    // cut right after a set can bring the journal back and undo that set.
    run(db, "PRAGMA synchronous=EXTRA");

    if (isNew) {
        // IF NOT EXISTS and the immediate lock make this safe when two
        // instances meet the same new file at once.
        const std::string setId = "PRAGMA application_id=" + std::to_string(kApplicationId);
        const std::string setVersion = "PRAGMA user_version=" + std::to_string(kSchemaVersion);
        const char* const steps[] = {
            "BEGIN IMMEDIATE",
            "CREATE TABLE IF NOT EXISTS prefs("
            "key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value NOT NULL)",
            setId.c_str(),
            setVersion.c_str(),
            "COMMIT",
        };
        for (const char* sql : steps) {
            if ((rc = run(db, sql)) != SQLITE_OK) {
                Opened o = failFromSqlite(db, rc, "setting it up");
                run(db, "ROLLBACK");
                return o;
            }
        }
        if (!inMemory) syncDir(parentOf(path));
    }

    Opened out;
    {
        Statement s;
        rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &s.stmt, nullptr);
        if (rc != SQLITE_OK) {
            if (isDamage(rc) || (rc & 0xff) == SQLITE_ERROR)
                return fail(Verdict::Damaged, std::string("its table is not ours: ") + sqlite3_errmsg(db));
            return failFromSqlite(db, rc, "reading it");
        }
        while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
            const char* key = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
            int keyBytes = sqlite3_column_bytes(s.stmt, 0);
            int kind = sqlite3_column_int(s.stmt, 1);
            int type = sqlite3_column_type(s.stmt, 2);
            Value v;
            if (key && kind == int(Kind::Int) && type == SQLITE_INTEGER) {
                std::int64_t i = sqlite3_column_int64(s.stmt, 2);
                if (i < INT_MIN || i > INT_MAX) {
                    ++out.skipped;
                    continue;
                }
                v.kind = Kind::Int;
                v.i = static_cast<int>(i);
            } else if (key && kind == int(Kind::Float) && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
                // The REAL holds exactly the double made from our float, so
                // narrowing it back gives the same 32 bits.
                v.kind = Kind::Float;
                v.f = static_cast<float>(sqlite3_column_double(s.stmt, 2));
            } else {
                ++out.skipped;
                continue;
            }
            out.values[std::string(key, static_cast<std::size_t>(keyBytes))] = v;
        }
        if (rc != SQLITE_DONE) return failFromSqlite(db, rc, "reading its values");
    }

    rc = sqlite3_prepare_v3(db,
                            "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                            "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                            -1, SQLITE_PREPARE_PERSISTENT, &out.upsert, nullptr);
    if (rc != SQLITE_OK) return failFromSqlite(db, rc, "preparing it for writing");
    out.verdict = Verdict::Ours;
    out.db = db;
    return out;
}

Opened openDatabase(const std::string& path) {
    const bool inMemory = path == ":memory:";
    if (!inMemory) {
        Opened raw;
        if (!checkRawFile(path, raw)) return raw;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        Opened o = fail(Verdict::Unusable,
                        std::string("cannot open it: ") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
        sqlite3_close(db);
        return o;
    }
    Opened o = prepare(db, path, inMemory);
    if (o.verdict != Verdict::Ours) {
        sqlite3_finalize(o.upsert);
        o.upsert = nullptr;
        sqlite3_close(db);
    }
    return o;
}

// ---- the store --------------------------------------------------------------

class SqlitePreferenceStore final : public PreferenceStore {
public:
    // Takes over an Opened that is Ours; with no database (nothing at all could
    // be opened) it keeps values in the cache only.
    SqlitePreferenceStore(std::string path, Opened opened)
        : path_(std::move(path)), db_(opened.db), upsert_(opened.upsert), cache_(std::move(opened.values)) {}

    ~SqlitePreferenceStore() override {
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
    }

    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    bool hasKey(std::string_view key) const override { return cache_.find(key) != cache_.end(); }

    int getInt(std::string_view key) const override {
        auto it = cache_.find(key);
        return it != cache_.end() && it->second.kind == Kind::Int ? it->second.i : 0;
    }

    float getFloat(std::string_view key) const override {
        auto it = cache_.find(key);
        return it != cache_.end() && it->second.kind == Kind::Float ? it->second.f : 0.0f;
    }

    void setInt(std::string_view key, int value) override {
        Value v;
        v.kind = Kind::Int;
        v.i = value;
        set(key, v);
    }

    void setFloat(std::string_view key, float value) override {
        Value v;
        v.kind = Kind::Float;
        v.f = value;
        set(key, v);
    }

private:
    void set(std::string_view key, const Value& v) {
        // The cache takes the value whatever the disk says, so this run of the
        // game behaves the same either way.
        auto it = cache_.find(key);
        if (it == cache_.end())
            cache_.emplace(std::string(key), v);
        else
            it->second = v;
        if (!db_) return;

        // SQLite turns a NaN into NULL. Not saving it is the better outcome
        // anyway: a NaN tuning value would break the car on every later start.
        if (v.kind == Kind::Float && std::isnan(v.f)) {
            reportFailure(key, "the value is not a number");
            return;
        }
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(upsert_, 2, static_cast<int>(v.kind));
        if (v.kind == Kind::Int)
            sqlite3_bind_int(upsert_, 3, v.i);
        else
            sqlite3_bind_double(upsert_, 3, static_cast<double>(v.f));  // exact widening
        int rc = sqlite3_step(upsert_);
        std::string error = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
        sqlite3_reset(upsert_);
        if (rc == SQLITE_DONE)
            failing_ = false;
        else
            reportFailure(key, error);
    }

    // One line per run of failures: a full disk would otherwise log on every
    // slider step.
    void reportFailure(std::string_view key, const std::string& why) {
        if (failing_) return;
        failing_ = true;
        std::string line = "preferences: could not save \"";
        line += key;
        line += "\" to " + path_ + " (" + why +
                "); keeping it for this run only, further failures not logged until a save works";
        logLine(line);
    }

    std::string path_;
    sqlite3* db_;
    sqlite3_stmt* upsert_;
    ValueMap cache_;
    bool failing_ = false;
};

std::unique_ptr<PreferenceStore> memoryStore(const std::string& label) {
    Opened o = openDatabase(":memory:");
    if (o.verdict != Verdict::Ours) {
        logLine("preferences: even an in-memory database failed (" + o.problem + "); keeping values in the cache");
        return std::make_unique<SqlitePreferenceStore>(label, Opened{});
    }
    return std::make_unique<SqlitePreferenceStore>(label, std::move(o));
}

void logSkipped(const std::string& path, int skipped) {
    if (skipped > 0)
        logLine("preferences: " + path + ": ignored " + std::to_string(skipped) + " entries that make no sense");
}

}  // namespace

std::unique_ptr<PreferenceStore> openPreferenceFile(const std::string& path) {
    static const char kInMemory[] = "; keeping preferences in memory for this run";
    if (path.empty()) {
        logLine(std::string("preferences: no file name given") + kInMemory);
        return memoryStore("memory");
    }
    if (int err = makeDirs(parentOf(path))) {
        logLine("preferences: cannot create the folder of " + path + " (" + errnoText(err) + ")" + kInMemory);
        return memoryStore(path);
    }

    Opened o = openDatabase(path);
    if (o.verdict == Verdict::Ours) {
        logSkipped(path, o.skipped);
        return std::make_unique<SqlitePreferenceStore>(path, std::move(o));
    }
    if (o.verdict == Verdict::Unusable) {
        logLine("preferences: cannot use " + path + " (" + o.problem + ")" + kInMemory);
        return memoryStore(path);
    }

    std::string aside, problem;
    if (!moveAside(path, aside, problem)) {
        std::string where = aside.empty() ? "" : " after moving it to " + aside;
        logLine("preferences: " + path + " is unusable (" + o.problem + ") and could not be moved aside (" +
                problem + where + ")" + kInMemory);
        return memoryStore(path);
    }
    Opened fresh = openDatabase(path);
    if (fresh.verdict != Verdict::Ours) {
        logLine("preferences: " + path + " was unusable (" + o.problem + "); moved it aside to " + aside +
                ", but a fresh file failed too (" + fresh.problem + ")" + kInMemory);
        return memoryStore(path);
    }
    logLine("preferences: " + path + " was unusable (" + o.problem + "); moved it aside to " + aside +
            " and started with empty preferences");
    return std::make_unique<SqlitePreferenceStore>(path, std::move(fresh));
}

std::unique_ptr<PreferenceStore> openPreferenceMemory() { return memoryStore("memory"); }

std::string checkPreferenceFile(const std::string& path) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::string what;
    if (rc != SQLITE_OK) {
        what = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    } else {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        quickCheck(db, what, rc);
    }
    sqlite3_close(db);
    return what;
}

}  // namespace sr
