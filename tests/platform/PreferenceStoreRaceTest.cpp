// Two game instances meeting one new preference file at the same moment,
// made repeatable: a thin SQLite file layer under the store lets "the other
// instance" set the file up at a chosen point of the store's own open, just
// before the store's n-th read lock. Whatever the point, the store must end up
// using that file, not take the half-seen file for a foreign one.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/PreferenceStore.h"
#include "platform/sqlite/SqlitePreferenceStore.h"
#include "support/LogCapture.h"

using namespace sr;
namespace fs = std::filesystem;

namespace {

// ---- a file layer that forwards to SQLite's own and watches read locks -------

struct WatchedFile {
    sqlite3_file base;
    sqlite3_file* real;  // SQLite's own file object, right after this one
    bool mainDb;
};

struct Watch {
    sqlite3_vfs* real = nullptr;
    std::atomic<int> sharedLocks{0};
    int hookAt = 0;  // run `hook` just before this read lock of the main file (1 = first)
    void (*hook)(const std::string& path) = nullptr;
    std::string path;
};
Watch gWatch;

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<WatchedFile*>(f)->real; }

int wClose(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int wRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); }
int wWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    return real(f)->pMethods->xWrite(real(f), b, n, o);
}
int wTruncate(sqlite3_file* f, sqlite3_int64 s) { return real(f)->pMethods->xTruncate(real(f), s); }
int wSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int wFileSize(sqlite3_file* f, sqlite3_int64* s) { return real(f)->pMethods->xFileSize(real(f), s); }
int wLock(sqlite3_file* f, int level) {
    auto* w = reinterpret_cast<WatchedFile*>(f);
    if (w->mainDb && level == SQLITE_LOCK_SHARED && ++gWatch.sharedLocks == gWatch.hookAt && gWatch.hook)
        gWatch.hook(gWatch.path);
    return real(f)->pMethods->xLock(real(f), level);
}
int wUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int wCheckReserved(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int wFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int wSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int wDevice(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int wShmMap(sqlite3_file* f, int i, int sz, int ext, void volatile** p) {
    return real(f)->pMethods->xShmMap(real(f), i, sz, ext, p);
}
int wShmLock(sqlite3_file* f, int o, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), o, n, flags); }
void wShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int wShmUnmap(sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); }
int wFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return real(f)->pMethods->xFetch(real(f), o, n, p); }
int wUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); }

const sqlite3_io_methods kWatchedMethods = {
    3,         wClose,     wRead,          wWrite,   wTruncate,  wSync,       wFileSize,  wLock,    wUnlock,
    wCheckReserved, wFileControl, wSectorSize, wDevice, wShmMap, wShmLock, wShmBarrier, wShmUnmap, wFetch, wUnfetch,
};

int vOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* w = reinterpret_cast<WatchedFile*>(f);
    w->real = reinterpret_cast<sqlite3_file*>(w + 1);
    w->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    int rc = gWatch.real->xOpen(gWatch.real, name, w->real, flags, outFlags);
    w->base.pMethods = rc == SQLITE_OK ? &kWatchedMethods : nullptr;
    return rc;
}
int vDelete(sqlite3_vfs*, const char* n, int sync) { return gWatch.real->xDelete(gWatch.real, n, sync); }
int vAccess(sqlite3_vfs*, const char* n, int flags, int* out) {
    return gWatch.real->xAccess(gWatch.real, n, flags, out);
}
int vFullPathname(sqlite3_vfs*, const char* n, int size, char* out) {
    return gWatch.real->xFullPathname(gWatch.real, n, size, out);
}
int vRandomness(sqlite3_vfs*, int n, char* out) { return gWatch.real->xRandomness(gWatch.real, n, out); }
int vSleep(sqlite3_vfs*, int us) { return gWatch.real->xSleep(gWatch.real, us); }
int vCurrentTime(sqlite3_vfs*, double* t) { return gWatch.real->xCurrentTime(gWatch.real, t); }
int vLastError(sqlite3_vfs*, int n, char* out) { return gWatch.real->xGetLastError(gWatch.real, n, out); }
int vCurrentTime64(sqlite3_vfs*, sqlite3_int64* t) { return gWatch.real->xCurrentTimeInt64(gWatch.real, t); }

// Makes the watching layer SQLite's default for as long as it lives.
class WatchedSqlite {
public:
    WatchedSqlite() {
        gWatch.real = sqlite3_vfs_find("unix");
        vfs_.iVersion = 2;
        vfs_.szOsFile = static_cast<int>(sizeof(WatchedFile)) + gWatch.real->szOsFile;
        vfs_.mxPathname = gWatch.real->mxPathname;
        vfs_.zName = "sr-watched";
        vfs_.xOpen = vOpen;
        vfs_.xDelete = vDelete;
        vfs_.xAccess = vAccess;
        vfs_.xFullPathname = vFullPathname;
        vfs_.xRandomness = vRandomness;
        vfs_.xSleep = vSleep;
        vfs_.xCurrentTime = vCurrentTime;
        vfs_.xGetLastError = vLastError;
        vfs_.xCurrentTimeInt64 = vCurrentTime64;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~WatchedSqlite() {
        sqlite3_vfs_register(gWatch.real, 1);
        sqlite3_vfs_unregister(&vfs_);
    }

private:
    sqlite3_vfs vfs_{};
};

// What another game instance does with a new file: the same set-up, straight
// on SQLite's own layer so its locks do not count.
void otherInstanceSetsUp(const std::string& path) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix") == SQLITE_OK &&
              sqlite3_exec(db,
                           "BEGIN IMMEDIATE;"
                           "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value NOT NULL);"
                           "INSERT OR IGNORE INTO prefs VALUES('other', 1, 7);"
                           "PRAGMA application_id=1397907820;"  // "SRal"
                           "PRAGMA user_version=1;"
                           "COMMIT;",
                           nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    if (!ok) std::abort();  // the scenario itself broke: no test result would mean anything
}

TEST(PreferenceRaceTest, OtherInstanceSettingUpTheNewFileAtAnyPointOfOpen) {
    // The first few read locks cover the store's whole judging of the file;
    // later ones land in its first write and must be harmless too.
    for (int at = 1; at <= 8; ++at) {
        SCOPED_TRACE("other instance just before read lock " + std::to_string(at));
        std::string tmpl = (fs::temp_directory_path() / "sr-prefs-race-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        const fs::path dir = tmpl, file = dir / kPreferenceFileName;
        testsupport::LogCapture log;
        {
            WatchedSqlite watched;
            gWatch.sharedLocks = 0;
            gWatch.hookAt = at;
            gWatch.hook = otherInstanceSetsUp;
            gWatch.path = file.string();
            auto s = openPreferenceFile(file.string());
            s->setInt("mine", 1);
            EXPECT_TRUE(s->flush());
            gWatch.hook = nullptr;
        }
        EXPECT_TRUE(log.lines.empty()) << log.lines.front();
        int entries = 0;
        for (auto& e : fs::directory_iterator(dir)) entries += e.path().filename() != kPreferenceFileName;
        EXPECT_EQ(entries, 0) << "a file moved aside or left behind";

        auto again = openPreferenceFile(file.string());
        EXPECT_EQ(again->getInt("mine"), 1);
        if (gWatch.sharedLocks >= at) {
            EXPECT_EQ(again->getInt("other"), 7);
        }
        again.reset();
        EXPECT_EQ(checkPreferenceFile(file.string()), "ok");
        fs::remove_all(dir);
    }
}

}  // namespace
