// The shared fields, read through their one registry: the catalogue whole and
// once each, the values a fresh process and the real game start with, and the
// text forms the script runner prints and reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/RunBinary.h"
#include "platform/Terrain.h"
#include "race/Scenario.h"
#include "state/SharedState.h"

namespace {

const SharedField& field(std::string_view name) {
    const SharedField* f = sharedFields().find(name);
    if (!f) throw std::runtime_error("no shared field " + std::string(name));
    return *f;
}

// Run in a process of its own, where no component has run: every field must hold
// the start value its owner registers, and that must be the catalogue's class
// initialisation, which sets two booleans true and leaves everything else zero.
// Exits with the number of fields that do not, each named on stderr.
[[noreturn]] void exitWithFieldsOffTheirStart() {
    const std::set<std::string> zeros{"false", "0", "(0, 0, 0)", "(0, 0, 0, 0)", "", "none"};
    const std::set<std::string> startTrue{"CamMove.premButton", "MenuScript.soundUp"};
    int off = 0;
    for (const auto& f : sharedFields().all()) {
        const bool catalogue = startTrue.count(f->name()) ? f->text() == "true" : zeros.count(f->text()) == 1;
        if (f->atStart() && f->startText() == f->text() && catalogue) continue;
        std::fprintf(stderr, "%s reads \"%s\", registered start \"%s\"\n", f->name().c_str(), f->text().c_str(),
                     f->startText().c_str());
        ++off;
    }
    std::_Exit(off);  // the status is the count alone, whatever exit-time checks would add
}

}  // namespace

TEST(SharedState, TheRegistryHoldsTheWholeCatalogueOnceEach) {
    std::set<std::string> names;
    std::map<std::string, int, std::less<>> perOwner;
    for (const auto& f : sharedFields().all()) {
        EXPECT_TRUE(names.insert(f->name()).second) << f->name() << " is registered twice";
        ++perOwner[std::string(f->owner())];
    }
    // The catalogue's 41 fields of seven owners.
    const std::map<std::string, int, std::less<>> catalogue{{"BlackImage", 1}, {"ButtonManager", 8}, {"CamMove", 8},
                                                            {"CarMove", 1},    {"Garage", 3},        {"MenuScript", 6},
                                                            {"Scenario", 14}};
    EXPECT_EQ(perOwner, catalogue);
    EXPECT_EQ(sharedFields().find("Scenario"), nullptr);
    EXPECT_EQ(sharedFields().find("res"), nullptr) << "only owner-qualified names";
}

TEST(SharedStateDeathTest, AFreshProcessStartsEveryFieldAtItsRegisteredValue) {
    // "threadsafe" runs the check in a newly started test binary, not a fork of
    // this one, whose fields earlier tests may have changed.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exitWithFieldsOffTheirStart(), testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

TEST(SharedState, TheGameStartsFromTheRegisteredValues) {
    // The real game on a first launch, printing every registered field after its first frame.
    const auto dir = std::filesystem::temp_directory_path() / ("sr-shared-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        std::ofstream script(dir / "print.script");
        for (const auto& f : sharedFields().all()) script << "print " << f->name() << "\n";
    }
    const apptest::RunResult r =
        apptest::run("--headless --data-dir '" + (dir / "data").string() + "' --script '" + (dir / "print.script").string() + "'");
    std::filesystem::remove_all(dir);
    ASSERT_EQ(r.status, 0) << r.out;

    std::map<std::string, std::string, std::less<>> printed;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        if (auto colon = line.find(": "); colon != std::string::npos) printed[line.substr(0, colon)] = line.substr(colon + 2);

    // What the creations of the first frame write: the camera takes the far chase
    // view and next looks for a car 1 s after its creation at the end of the first
    // 1/60 s frame; the tuning component starts the steering curve at 1.7 and the
    // garage with car 1; the session, until there is a menu to do it, restores the
    // steering sensitivity (1 on a first launch) and the quality step (Low, 1).
    const std::map<std::string, std::string, std::less<>> written{{"CamMove.curMode", "1"},
                                                                  {"ButtonManager.perception", "1"},
                                                                  {"CamMove.allTime", "1.016667"},
                                                                  {"ButtonManager.sqr", "1.7"},
                                                                  {"Garage.numCarGame", "1"},
                                                                  {"MenuScript.quality", "1"}};
    for (const auto& f : sharedFields().all()) {
        auto w = written.find(f->name());
        ASSERT_TRUE(printed.count(f->name())) << f->name() << " was not printed:\n" << r.out;
        EXPECT_EQ(printed[f->name()], w != written.end() ? w->second : f->startText()) << f->name();
    }
}

TEST(SharedState, FieldsPrintAndReadInTheScriptsTextForms) {
    resetSharedState();
    Scenario::res = 59.99f;
    Scenario::pos = {0.5f, -1.0f, 2.0f};
    Scenario::plColor = {1.0f, 1.0f, 1.0f, 0.1f};
    Scenario::message = "Have you finished?";
    Scenario::rasingOn = true;
    Scenario::xP = -3;
    Scenario::alphas = std::make_shared<sr::AlphaMap>(2, 2, 3);

    struct Case {
        const char* name;
        const char* printed;
        std::vector<std::string> alike, other, notAValue;
    };
    const Case cases[] = {
        {"Scenario.res", "59.99", {"59.99", "59.990", " 59.99"}, {"60", "59.98"}, {"", "fast", "59.99s"}},
        {"Scenario.pos", "(0.5, -1, 2)", {"(0.5,-1,2)", "( 0.5 , -1.0 , 2 )"}, {"(0.5, -1, 3)"}, {"(0.5, -1)", "0.5, -1, 2", "(1, 2, 3, 4)"}},
        {"Scenario.plColor", "(1, 1, 1, 0.1)", {"(1, 1, 1, 0.1)"}, {"(1, 1, 1, 1)"}, {"(1, 1, 1)"}},
        {"Scenario.message", "Have you finished?", {"Have you finished?"}, {"Problem?", ""}, {}},
        {"Scenario.rasingOn", "true", {"true"}, {"false"}, {"1", "yes", "True"}},
        {"Scenario.xP", "-3", {"-3"}, {"3"}, {"-3.5", "x"}},
        {"Scenario.alphas", "set", {"set"}, {"none"}, {"null"}},
    };
    for (const Case& c : cases) {
        const SharedField& f = field(c.name);
        EXPECT_EQ(f.text(), c.printed) << c.name;
        for (const auto& t : c.alike) EXPECT_EQ(f.reads(t), std::optional<bool>(true)) << c.name << " \"" << t << "\"";
        for (const auto& t : c.other) EXPECT_EQ(f.reads(t), std::optional<bool>(false)) << c.name << " \"" << t << "\"";
        for (const auto& t : c.notAValue) EXPECT_EQ(f.reads(t), std::nullopt) << c.name << " \"" << t << "\"";
    }

    resetSharedState();
    for (const Case& c : cases) EXPECT_TRUE(field(c.name).atStart()) << c.name;
}
