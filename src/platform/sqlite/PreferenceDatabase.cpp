// The preference database file: judging it at open, setting up a new one,
// loading it, and writing batches of values.
//
// Journal mode: the default rollback journal (DELETE), not WAL. Writes happen
// on the store's writer thread and reads only at open, so WAL's reader/writer
// concurrency buys nothing, while it needs a shared-memory -shm file that
// breaks on network-mounted homes and keeps recent commits in a -wal file that
// a player copying preferences.db alone would lose. The rollback journal
// relies only on POSIX file locks, which every filesystem a home folder lives
// on provides, and leaves a single self-contained file between writes.
#include "platform/sqlite/PreferenceDatabase.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace sr::prefdb {
namespace {

// "SRal" in ASCII: marks the database header as ours, so another program's
// SQLite file is recognised as foreign instead of being written into.
constexpr std::uint32_t kApplicationId = 0x5352616c;
constexpr int kSchemaVersion = 1;
// Long enough to ride out another instance's commit (a few fsyncs on a slow
// disk), short enough that a stuck lock does not hold up the start for long.
// Writes wait on the writer thread, never on the game's.
constexpr int kBusyTimeoutMs = 2000;
// Offsets in the 100-byte SQLite file header.
constexpr std::size_t kHeaderSize = 100;
constexpr std::size_t kApplicationIdOffset = 68;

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

// Runs quick_check: true with "ok". Otherwise false, with `rc` the SQLite
// result code when the check itself could not run, else SQLITE_OK and the
// problems in `what` as one line: the first, and how many more. (SQLite packs
// up to a hundred problems into newline-separated rows under a
// "*** in database main ***" heading.)
bool quickCheck(sqlite3* db, std::string& what, int& rc) {
    Statement s;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &s.stmt, nullptr);
    std::string first;
    int problems = 0;
    while (rc == SQLITE_OK && (rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        const unsigned char* text = sqlite3_column_text(s.stmt, 0);
        std::string rows = text ? reinterpret_cast<const char*>(text) : "";
        std::size_t start = 0;
        while (start <= rows.size()) {
            std::size_t end = rows.find('\n', start);
            if (end == std::string::npos) end = rows.size();
            std::string line = rows.substr(start, end - start);
            start = end + 1;
            if (line.empty() || line.rfind("*** ", 0) == 0) continue;
            if (problems++ == 0) first = line;
        }
    }
    if (problems == 0) {
        what = sqlite3_errmsg(db);
        if (rc == SQLITE_DONE) rc = SQLITE_ERROR;  // no answer at all
        return false;
    }
    rc = SQLITE_OK;  // a check that stopped early still found something
    if (problems == 1 && first == "ok") {
        what = first;
        return true;
    }
    what = first;
    if (problems > 1) what += " (and " + std::to_string(problems - 1) + " more problems)";
    return false;
}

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

// Inside the open transaction: checks the file, sets it up when new, loads it.
// `created` tells whether this call made the table.
Opened inspect(sqlite3* db, bool& created) {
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

    created = appId == 0 && objects == 0;
    if (!created) {
        if (static_cast<std::uint32_t>(appId) != kApplicationId)
            return fail(Verdict::Damaged, "another program's database (unmarked, with " +
                                              std::to_string(objects) + " tables or indexes)");
        // A file from a later version of the game: leave it for that version.
        if (version > kSchemaVersion)
            return fail(Verdict::Unusable,
                        "written by a newer version of the game (format " + std::to_string(version) + ")");
        if (version < kSchemaVersion) return fail(Verdict::Damaged, "unknown format " + std::to_string(version));
    } else {
        const std::string setId = "PRAGMA application_id=" + std::to_string(kApplicationId);
        const std::string setVersion = "PRAGMA user_version=" + std::to_string(kSchemaVersion);
        const char* const steps[] = {
            "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value NOT NULL)",
            setId.c_str(),
            setVersion.c_str(),
        };
        for (const char* sql : steps)
            if ((rc = run(db, sql)) != SQLITE_OK) return failFromSqlite(db, rc, "setting it up");
    }

    Opened out;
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
    out.verdict = Verdict::Ours;
    return out;
}

// Checks, prepares and loads. `db` is open; on any verdict but Ours the caller
// closes it.
Opened prepare(sqlite3* db, const std::string& path, bool inMemory) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // EXTRA, not FULL: in DELETE mode a commit is the unlinking of the
    // journal, and only EXTRA syncs the folder after it. With FULL a power
    // cut right after a write can bring the journal back and undo it.
    run(db, "PRAGMA synchronous=EXTRA");

    // Everything from the first look at the file to the end of its set-up is
    // one write transaction: another instance making the same new file at the
    // same moment is either finished (we see its file whole) or waits for us.
    // Separate reads could see its table appear between them and take the
    // file for a foreign one. A file we may only read is judged and loaded in
    // a plain read transaction (nobody of ours can be writing it either).
    int rc = run(db, "BEGIN IMMEDIATE");
    if ((rc & 0xff) == SQLITE_READONLY) rc = run(db, "BEGIN");
    if (rc != SQLITE_OK) return failFromSqlite(db, rc, "reading it");
    bool created = false;
    Opened out = inspect(db, created);
    if (out.verdict == Verdict::Ours && (rc = run(db, "COMMIT")) != SQLITE_OK)
        out = failFromSqlite(db, rc, created ? "setting it up" : "reading it");
    if (out.verdict != Verdict::Ours) {
        run(db, "ROLLBACK");
        return out;
    }
    if (created && !inMemory) syncDir(parentOf(path));

    // Changing away from WAL (a file someone else switched) needs the file to
    // ourselves; when it is busy, WAL is left as it is, which is just as safe.
    run(db, "PRAGMA journal_mode=DELETE");

    sqlite3_stmt* upsert = nullptr;
    rc = sqlite3_prepare_v3(db,
                            "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                            "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                            -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    if (rc != SQLITE_OK) return failFromSqlite(db, rc, "preparing it for writing");
    out.db = std::make_unique<Database>(db, upsert);
    return out;
}

}  // namespace

Database::~Database() {
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
}

std::string Database::write(const ValueMap& values) {
    int rc = run(db_, "BEGIN IMMEDIATE");
    for (auto it = values.begin(); rc == SQLITE_OK && it != values.end(); ++it) {
        const Value& v = it->second;
        sqlite3_bind_text(upsert_, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, static_cast<int>(v.kind));
        if (v.kind == Kind::Int)
            sqlite3_bind_int(upsert_, 3, v.i);
        else
            sqlite3_bind_double(upsert_, 3, static_cast<double>(v.f));  // exact widening
        rc = sqlite3_step(upsert_);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        sqlite3_reset(upsert_);
    }
    sqlite3_clear_bindings(upsert_);
    if (rc == SQLITE_OK) rc = run(db_, "COMMIT");
    if (rc == SQLITE_OK) return {};
    std::string error = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) run(db_, "ROLLBACK");
    return error.empty() ? sqlite3_errstr(rc) : error;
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
    if (!o.db) sqlite3_close(db);
    return o;
}

std::string checkFile(const std::string& path) {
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

}  // namespace sr::prefdb
