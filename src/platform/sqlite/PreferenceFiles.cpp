// Files and folders around the preference database: making its folder, and
// moving a file we will not use aside without ever deleting or replacing one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/sqlite/PreferenceDatabase.h"

namespace sr::prefdb {
namespace {

const char* const kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

// Rename that never replaces an existing file. RENAME_NOREPLACE makes the
// check atomic against a second instance doing the same; filesystems without
// it get a plain check first.
int renameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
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

}  // namespace

std::string errnoText(int err) { return std::strerror(err); }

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

void syncDir(const std::string& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

int makeDirs(const std::string& dir) {
    if (dir.empty() || pathExists(dir)) return 0;
    if (int err = makeDirs(parentOf(dir))) return err;
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    syncDir(parentOf(dir));
    return 0;
}

// The companions are renamed to the same base, so SQLite still pairs them if
// someone opens the kept copy. A companion left behind would be replayed into,
// or deleted by SQLite beside, the fresh file.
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

}  // namespace sr::prefdb
