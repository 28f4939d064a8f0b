// The preference store on its real SQLite backend: durability, key kinds,
// exact floats, damaged files at open, several writers on one file, failing
// writes, and where the data folder is.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/sqlite/SqlitePreferenceStore.h"
#include "support/LogCapture.h"
#include "support/StoreFolder.h"

using namespace sr;
namespace fs = std::filesystem;

namespace {

using LogCapture = testsupport::LogCapture;

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::uint32_t bitsOf(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Big-endian 32-bit field of the SQLite file header.
void patchHeader(std::string& db, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) db[offset + i] = static_cast<char>(value >> (24 - 8 * i));
}
constexpr std::size_t kUserVersionOffset = 60;
constexpr std::size_t kApplicationIdOffset = 68;

// Runs body in a forked child. The child reports through its exit code, since
// gtest assertions there would never reach the parent.
pid_t startChild(const std::function<int()>& body) {
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    return pid;
}
int waitChild(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class PreferenceFileTest : public testsupport::StoreFolderTest {
protected:

    std::unique_ptr<PreferenceStore> open(const fs::path& p) { return openPreferenceFile(p.string()); }
    std::unique_ptr<PreferenceStore> open() { return open(file); }

    // Files the store moved preferences.db aside to (companions not included).
    std::vector<fs::path> asideFiles() const {
        static const std::regex name(R"(preferences\.db\.damaged-\d{8}-\d{6}(-\d+)?)");
        std::vector<fs::path> found;
        for (auto& e : fs::directory_iterator(dir))
            if (std::regex_match(e.path().filename().string(), name)) found.push_back(e.path());
        std::sort(found.begin(), found.end());
        return found;
    }

    // The bytes of a real preference file holding "probe" and enough long keys
    // to span several database pages.
    std::string ourDatabase() {
        fs::path scratch = dir / "scratch.db";
        {
            auto s = open(scratch);
            s->setInt("probe", 42);
            for (int i = 0; i < 60; ++i) s->setInt("padding." + std::to_string(i) + std::string(200, 'x'), i);
        }
        std::string bytes = readBytes(scratch);
        fs::remove(scratch);
        return bytes;
    }

    LogCapture log;
};

TEST_F(PreferenceFileTest, FlushedSetsAreOnDiskAndSurviveReopen) {
    fs::path nested = dir / "data" / "scraprally" / kPreferenceFileName;
    auto writer = open(nested);
    writer->setInt("laps", 3);
    writer->setFloat("volume", 0.8f);
    writer->setInt("laps", 5);
    writer->setFloat("best.alpine", 59.99f);
    EXPECT_EQ(writer->getInt("laps"), 5);  // reads see a set at once
    ASSERT_TRUE(writer->flush());

    // A second store opened while the first is still alive reads the file, so
    // this sees only what reached the database, not the writer's cache.
    auto reader = open(nested);
    EXPECT_EQ(reader->getInt("laps"), 5);
    EXPECT_EQ(reader->getFloat("volume"), 0.8f);
    EXPECT_EQ(bitsOf(reader->getFloat("best.alpine")), bitsOf(59.99f));

    writer.reset();
    reader.reset();
    auto again = open(nested);
    EXPECT_EQ(again->getInt("laps"), 5);
    EXPECT_EQ(again->getFloat("volume"), 0.8f);

    EXPECT_EQ(fs::status(nested.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(checkPreferenceFile(nested.string()), "ok");
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();  // a healthy file opens silently
}

TEST_F(PreferenceFileTest, KeyHoldsTheKindOfItsLastWrite) {
    struct Case {
        const char* name;
        std::function<void(PreferenceStore&)> write;
        bool has;
        int asInt;
        float asFloat;
    };
    const Case cases[] = {
        {"absent", [](PreferenceStore&) {}, false, 0, 0.0f},
        {"int", [](PreferenceStore& s) { s.setInt("k", 7); }, true, 7, 0.0f},
        {"float", [](PreferenceStore& s) { s.setFloat("k", 2.5f); }, true, 0, 2.5f},
        {"stored zero is still a key", [](PreferenceStore& s) { s.setInt("k", 0); }, true, 0, 0.0f},
        {"int then float",
         [](PreferenceStore& s) {
             s.setInt("k", 7);
             s.setFloat("k", 1.5f);
         },
         true, 0, 1.5f},
        {"float then int",
         [](PreferenceStore& s) {
             s.setFloat("k", 1.5f);
             s.setInt("k", -9);
         },
         true, -9, 0.0f},
    };
    auto expect = [](const Case& c, const PreferenceStore& s, const char* where) {
        SCOPED_TRACE(where);
        EXPECT_EQ(s.hasKey("k"), c.has);
        EXPECT_EQ(s.getInt("k"), c.asInt);
        EXPECT_EQ(s.getFloat("k"), c.asFloat);
        EXPECT_FALSE(s.hasKey("other"));
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto memory = openPreferenceMemory();
        c.write(*memory);
        expect(c, *memory, "memory");
        EXPECT_FALSE(memory->flush());  // nothing in memory is safe from a crash

        fs::path p = dir / ("kinds-" + std::to_string(n++) + ".db");
        {
            auto s = open(p);
            c.write(*s);
            expect(c, *s, "file");
        }
        expect(c, *open(p), "file reopened");
    }
}

TEST_F(PreferenceFileTest, NumbersComeBackBitExact) {
    const float floats[] = {59.99f,  0.3f,     25000.0f, -0.3f,    -273.15f,  -0.0f,    1e-42f /* denormal */,
                            FLT_MIN, FLT_MAX,  -FLT_MAX, INFINITY, -INFINITY, 16777217.0f, 0.1f};
    const int ints[] = {INT_MIN, INT_MAX, -1, 0, 1 << 30};
    {
        auto s = open();
        for (std::size_t i = 0; i < std::size(floats); ++i) s->setFloat("f" + std::to_string(i), floats[i]);
        for (std::size_t i = 0; i < std::size(ints); ++i) s->setInt("i" + std::to_string(i), ints[i]);
    }
    auto s = open();
    for (std::size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(bitsOf(s->getFloat("f" + std::to_string(i))), bitsOf(floats[i])) << floats[i];
    for (std::size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(s->getInt("i" + std::to_string(i)), ints[i]);
}

// ---- what lies at the path when the game starts ------------------------------

enum class Outcome {
    Fresh,         // taken as a new store, nothing logged
    MovedAside,    // kept under a new name, empty store in a fresh file
    KeptInMemory,  // left untouched, the store lives in memory this run
};

struct OpenCase {
    const char* name;
    // Puts something at `file`; `ours` gives the bytes of a real preference file.
    std::function<void(const fs::path& file, const std::function<std::string()>& ours)> make;
    Outcome outcome;
    const char* companion = nullptr;  // a journal/WAL file lying beside it
    const char* says = nullptr;       // a pattern found in the one log line
};
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

// Our database with every page after the first sprinkled with noise, the
// header intact: SQLite reads it, and its check finds dozens of problems.
std::string scrambledPages(std::string db) {
    constexpr std::size_t kPage = 4096;
    std::mt19937 rng(1);
    for (std::size_t page = 1; page < db.size() / kPage; ++page)
        for (std::size_t at = 200; at < kPage; at += 7) db[page * kPage + at] = static_cast<char>(rng());
    return db;
}

std::string garbage() {
    std::mt19937 rng(7);
    std::string bytes(5000, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

class PreferenceOpenTest : public PreferenceFileTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(PreferenceOpenTest, HandlesWhatIsAtThePath) {
    const OpenCase& c = GetParam();
    c.make(file, [this] { return ourDatabase(); });
    const bool wasDir = fs::is_directory(file);
    const std::string before = wasDir ? "" : readBytes(file);
    const std::string companionBefore = c.companion ? readBytes(file.string() + c.companion) : "";
    log.lines.clear();

    auto s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->hasKey("probe"));
    s->setInt("after", 1);
    EXPECT_EQ(s->getInt("after"), 1);
    // Also lets the write finish, whose own journal would look like one left over.
    EXPECT_EQ(s->flush(), c.outcome != Outcome::KeptInMemory);

    for (const std::string& line : log.lines) EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    if (c.says) {
        ASSERT_FALSE(log.lines.empty());
        EXPECT_TRUE(std::regex_search(log.lines.front(), std::regex(c.says))) << log.lines.front();
    }
    switch (c.outcome) {
        case Outcome::Fresh:
            EXPECT_TRUE(log.lines.empty()) << log.lines.front();
            EXPECT_TRUE(asideFiles().empty());
            break;
        case Outcome::KeptInMemory: {
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_TRUE(log.contains(file.string()));
            EXPECT_TRUE(log.contains("memory"));
            EXPECT_TRUE(asideFiles().empty());
            if (wasDir)
                EXPECT_TRUE(fs::is_directory(file));
            else
                EXPECT_EQ(readBytes(file), before);
            s.reset();
            // Nothing was written to the file, so nothing comes back.
            auto again = open();
            EXPECT_FALSE(again->hasKey("after"));
            return;
        }
        case Outcome::MovedAside: {
            auto aside = asideFiles();
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(readBytes(aside[0]), before);
            if (c.companion) {
                EXPECT_EQ(readBytes(aside[0].string() + c.companion), companionBefore);
                EXPECT_FALSE(fs::exists(file.string() + c.companion));
            }
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_TRUE(log.contains(file.string()));
            EXPECT_TRUE(log.contains(aside[0].string()));
            break;
        }
    }

    // The store that replaced it is a real, healthy file.
    s.reset();
    log.lines.clear();
    auto again = open();
    EXPECT_EQ(again->getInt("after"), 1);
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    EXPECT_EQ(checkPreferenceFile(file.string()), "ok");
}

const OpenCase kOpenCases[] = {
    {"ZeroLengthFile", [](const fs::path& f, auto&) { writeBytes(f, ""); }, Outcome::Fresh},
    {"Garbage", [](const fs::path& f, auto&) { writeBytes(f, garbage()); }, Outcome::MovedAside},
    {"GarbageWithJournal",
     [](const fs::path& f, auto&) {
         writeBytes(f, garbage());
         writeBytes(f.string() + "-journal", "not really a journal");
     },
     Outcome::MovedAside, "-journal"},
    {"TruncatedDatabase",
     [](const fs::path& f, auto& ours) {
         std::string db = ours();
         writeBytes(f, db.substr(0, db.size() / 2));
     },
     Outcome::MovedAside},
    {"ScrambledPages", [](const fs::path& f, auto& ours) { writeBytes(f, scrambledPages(ours())); },
     // SQLite's first complaint depends on where the noise lands ("On tree page
     // N ...", "Fragmentation of ... on page N"): any, with the count of the rest.
     Outcome::MovedAside, nullptr, R"(integrity check failed: [^;]*page \d+[^;]*\(and \d+ more problems\)\); moved)"},
    {"TruncatedInsideHeader", [](const fs::path& f, auto& ours) { writeBytes(f, ours().substr(0, 60)); },
     Outcome::MovedAside},
    {"OtherProgramsDatabase",
     [](const fs::path& f, auto& ours) {
         std::string db = ours();
         patchHeader(db, kApplicationIdOffset, 0x4d4f5a49);
         writeBytes(f, db);
         writeBytes(f.string() + "-wal", "its write-ahead log");
     },
     Outcome::MovedAside, "-wal"},
    {"UnmarkedDatabaseWithTables",
     [](const fs::path& f, auto& ours) {
         std::string db = ours();
         patchHeader(db, kApplicationIdOffset, 0);
         patchHeader(db, kUserVersionOffset, 0);
         writeBytes(f, db);
     },
     Outcome::MovedAside},
    {"NewerGameVersion",
     [](const fs::path& f, auto& ours) {
         std::string db = ours();
         patchHeader(db, kUserVersionOffset, 2);
         writeBytes(f, db);
     },
     Outcome::KeptInMemory},
    {"FolderInTheWay", [](const fs::path& f, auto&) { fs::create_directory(f); }, Outcome::KeptInMemory},
};

INSTANTIATE_TEST_SUITE_P(Files, PreferenceOpenTest, ::testing::ValuesIn(kOpenCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PreferenceFileTest, EachDamagedFileIsKeptUnderItsOwnName) {
    const std::string first = garbage(), second = "second damaged file";
    writeBytes(file, first);
    open()->setInt("between", 1);
    writeBytes(file, second);
    open();

    auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> kept = {readBytes(aside[0]), readBytes(aside[1])};
    EXPECT_NE(std::find(kept.begin(), kept.end(), first), kept.end());
    EXPECT_NE(std::find(kept.begin(), kept.end(), second), kept.end());
}

// ---- several writers on one file ---------------------------------------------

TEST_F(PreferenceFileTest, TwoStoresOnOneFileKeepBothKeys) {
    auto a = open();
    auto b = open();
    for (int i = 1; i <= 20; ++i) {
        a->setInt("a", i);
        b->setFloat("b", i * 0.5f);
    }
    a.reset();
    b.reset();
    auto s = open();
    EXPECT_EQ(s->getInt("a"), 20);
    EXPECT_EQ(s->getFloat("b"), 10.0f);
    EXPECT_EQ(checkPreferenceFile(file.string()), "ok");
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST_F(PreferenceFileTest, TwoProcessesWritingAtOnceLoseNothing) {
    // Neither process finds the file made: both race to set it up as well.
    const int n = 100;
    auto writeAll = [&](const std::string& who) {
        auto s = open();
        for (int i = 0; i < n; ++i) s->setInt(who + std::to_string(i), i);
    };
    pid_t child = startChild([&] {
        writeAll("child.");
        return log.lines.empty() ? 0 : 1;  // any line here is a failed save
    });
    ASSERT_GT(child, 0);
    writeAll("parent.");
    EXPECT_EQ(waitChild(child), 0);
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();

    auto s = open();
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(s->getInt("child." + std::to_string(i)), i);
        EXPECT_EQ(s->getInt("parent." + std::to_string(i)), i);
    }
    EXPECT_EQ(checkPreferenceFile(file.string()), "ok");
}

// ---- writes that cannot be saved ---------------------------------------------

TEST_F(PreferenceFileTest, FailedSavesKeepTheValueForThisRunAndLogOnce) {
    open()->setInt("laps", 3);
    // A file-size limit of zero makes every write fail the way a full disk
    // does, even for root. Done in a child so the limit stays there.
    pid_t child = startChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        auto s = open();
        rlimit normal{};
        ::getrlimit(RLIMIT_FSIZE, &normal);
        rlimit none = normal;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
        s->setInt("laps", 4);
        s->setFloat("volume", 0.5f);
        if (s->getInt("laps") != 4 || s->getFloat("volume") != 0.5f) return 2;
        if (s->flush()) return 3;  // says the values are not safe
        if (log.lines.size() != 1 || !log.contains("\"laps\"") || !log.contains(file.string())) return 4;
        ::setrlimit(RLIMIT_FSIZE, &normal);  // room again: saving works and goes on working
        s->setInt("laps", 5);
        s->setInt("laps", 6);
        if (s->flush()) return 5;  // "volume" is still in memory only
        s->setFloat("volume", 0.75f);
        if (!s->flush()) return 6;
        return log.lines.size() == 1 ? 0 : 7;
    });
    ASSERT_GT(child, 0);
    EXPECT_EQ(waitChild(child), 0);

    auto s = open();
    EXPECT_EQ(s->getInt("laps"), 6);
    EXPECT_EQ(s->getFloat("volume"), 0.75f);
    EXPECT_EQ(checkPreferenceFile(file.string()), "ok");
}

TEST_F(PreferenceFileTest, NotANumberIsKeptInMemoryOnly) {
    auto s = open();
    s->setFloat("spring", 1.5f);
    s->setFloat("spring", NAN);
    EXPECT_TRUE(std::isnan(s->getFloat("spring")));
    EXPECT_TRUE(log.contains("\"spring\""));
    EXPECT_FALSE(s->flush());
    s->setFloat("damper", 0.25f);  // the store goes on saving
    s.reset();
    auto again = open();
    EXPECT_EQ(again->getFloat("spring"), 1.5f);
    EXPECT_EQ(again->getFloat("damper"), 0.25f);
}

// ---- the data folder ----------------------------------------------------------

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataDirTest, FollowsXdgDataHomeThenHome) {
    const passwd* pw = ::getpwuid(::getuid());
    ASSERT_NE(pw, nullptr);
    const std::string account = std::string(pw->pw_dir) + "/.local/share/scraprally";
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"/xdg/data", "/home/p", "/xdg/data/scraprally"},
        {"/xdg/data/", "/home/p", "/xdg/data/scraprally"},
        {nullptr, "/home/p", "/home/p/.local/share/scraprally"},
        {"", "/home/p", "/home/p/.local/share/scraprally"},
        {"relative/data", "/home/p", "/home/p/.local/share/scraprally"},
        {nullptr, nullptr, account},
        {nullptr, "", account},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "(unset)") +
                     " HOME=" + (c.home ? c.home : "(unset)"));
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(defaultDataDir(), c.expected);
    }
}

}  // namespace
