// The command line, as a user types it: the real binary, its output and exit status.
#include <gtest/gtest.h>


#include <string>

#include "RunBinary.h"
#include "app/Options.h"
#include "platform/Application.h"

namespace {

using apptest::run;
using apptest::RunResult;

// Counts newline characters, so text after the last newline is not counted as a line.
int countLines(const std::string& s) {
    int n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

}  // namespace

TEST(CommandLine, VersionHelpAndUnknownOptions) {
    RunResult v = run("--headless --version");
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out, std::string("Scrap Rally ") + sr::gameVersion() + "\n");

    RunResult h = run("--help");
    EXPECT_EQ(h.status, 0);
    // Only the option names are looked for, which leaves the wording and layout of the help free
    // to change.
    for (const char* opt : {"--headless", "--data-dir", "--seed", "--version", "--quit-after"})
        EXPECT_NE(h.out.find(opt), std::string::npos) << opt;

    RunResult u = run("--headless --fly");
    // Status 2 marks a command line that was refused; a script that cannot be used gives 1, as
    // tested further down.
    EXPECT_EQ(u.status, 2);
    EXPECT_EQ(countLines(u.out), 1);
    EXPECT_NE(u.out.find("--fly"), std::string::npos);
}

TEST(CommandLine, HeadlessRunKeepsItsStoreInTheDataDir) {
    // mkdtemp() writes the final name over the X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char tmpl[] = "/tmp/scraprally-cli-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string dir = tmpl;
    // Only the parent directory exists at this point; the run has to create "data" itself before
    // the store can appear in it.
    RunResult r = run("--headless --seed 3 --quit-after 1 --data-dir " + dir + "/data");
    EXPECT_EQ(r.status, 0) << r.out;
    FILE* f = std::fopen((dir + "/data/preferences.db").c_str(), "rb");
    EXPECT_NE(f, nullptr);
    if (f) std::fclose(f);
    std::system(("rm -rf " + dir).c_str());
}

// These cases call the parser directly, without starting the binary. Each error must quote the
// option or value at fault, or the rule it broke, and hold no newline.
TEST(Options, BadValuesAreOneLineErrors) {
    struct Case { std::vector<std::string> args; const char* mentions; };
    const Case cases[] = {
        {{"--seed"}, "--seed"},
        {{"--seed", "x1"}, "x1"},
        {{"--seed", "-4"}, "-4"},
        {{"--quit-after", "soon"}, "soon"},
        {{"--data-dir"}, "--data-dir"},
        {{"--data-dir", ""}, "--data-dir"},
        // More game time than a run can take: the run would be one frame, or end never.
        {{"--quit-after", "1e20"}, "1e20"},
        {{"--quit-after", "inf"}, "inf"},
        {{"--quit-after", "nan"}, "nan"},
        {{"--quit-after", "86400.5"}, "from 0 to 86400"},
        {{"--screenshot", "a.png", "--at", "1e9"}, "1e9"},
        {{"--track", "6"}, "0 to 5"},
        {{"--track", "-1"}, "-1"},
        {{"--track"}, "--track"},
        {{"--track", "2", "--proving-ground"}, "two different courses"},
        {{"--frame-log"}, "--frame-log"},
        {{"--frame-log", "f.log", "--headless"}, "needs the window"},
    };
    for (const auto& c : cases) {
        auto r = app::parseOptions(c.args);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
    // A valid command line guards against a parser that passes the cases above by refusing
    // everything.
    auto ok = app::parseOptions({"--headless", "--seed", "12", "--data-dir", "d", "--quit-after", "2.5"});
    EXPECT_TRUE(ok.error.empty());
    EXPECT_TRUE(ok.options.headless);
    EXPECT_EQ(*ok.options.seed, 12u);
    EXPECT_EQ(ok.options.dataDir, "d");
    EXPECT_FLOAT_EQ(*ok.options.quitAfter, 2.5f);
    // Together with the refused 86400.5 above, this pins the upper limit as inclusive.
    EXPECT_TRUE(app::parseOptions({"--quit-after", "86400"}).error.empty()) << "a day is the longest run";
}

TEST(CommandLine, ScriptFaultsAreOneLineAndNonZero) {
    char tmpl[] = "/tmp/scraprally-cli-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string dir = tmpl;
    // Two paths that exist but are no script: a directory, which cannot be read as a file, and a
    // device that never reaches its end, so reading until end of file would not return.
    for (std::string script : {dir, std::string("/dev/zero")}) {
        RunResult r = run("--headless --script " + script + " --data-dir " + dir + "/data", 60);
        EXPECT_EQ(r.status, 1) << script << ": " << r.out;
        EXPECT_EQ(countLines(r.out), 1) << r.out;
    }
    // The same value is refused in the parser test; here the real binary must turn that error into
    // status 2, not the 1 of a script fault.
    RunResult big = run("--headless --quit-after 1e20 --data-dir " + dir + "/data");
    EXPECT_EQ(big.status, 2) << big.out;
    std::system(("rm -rf " + dir).c_str());
}

TEST(CommandLine, ListsTheProvingGroundsControls) {
    char tmpl[] = "/tmp/scraprally-cli-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string dir = tmpl;
    RunResult r = run("--headless --proving-ground --list-controls --data-dir " + dir);
    EXPECT_EQ(r.status, 0) << r.out;
    // The newlines around a name make it match a whole line, so "GasPedal (hidden)" would not pass
    // for "GasPedal". The newline put in front of the output lets its first line match as well.
    // The AgainButton entry has no leading newline, so other text may stand before it on its line.
    for (const char* name : {"\nSteeringSlider\n", "\nGasPedal\n", "\nReversePedal\n", "AgainButton (hidden)\n"})
        EXPECT_NE(("\n" + r.out).find(name), std::string::npos) << name << " in\n" << r.out;
    std::system(("rm -rf " + dir).c_str());
}

// Byte 0x1B must come out as the four visible characters \x1B, and the newline in "4\n2" as \x0A,
// so an argument can neither drive the terminal nor split the error line. The Cyrillic option
// comes back unchanged: its bytes lie outside ASCII but are not control bytes, so escaping every
// non-ASCII byte would fail here.
TEST(CommandLine, AnArgumentsControlBytesAreShownEscapedInTheOneErrorLine) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--\x1b[2Jfly"}, "unknown option \"--\\x1B[2Jfly\" (see scraprally --help)"},
        {{"--seed", "4\n2"}, "option --seed needs a whole number, not \"4\\x0A2\""},
        {{"--гонка"}, "unknown option \"--гонка\" (see scraprally --help)"},
    };
    for (const Case& c : cases) {
        app::ParseResult r = app::parseOptions(c.args);
        // The whole message is compared, so a change to its wording has to be made here too.
        EXPECT_EQ(r.error, c.error);
    }
}
