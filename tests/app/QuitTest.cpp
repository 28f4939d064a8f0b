// Quitting ends the game cleanly in both hosts: the process ends at once with
// status 0 (nothing after the quit runs), the window closes, and the store is
// closed with every value set before the quit kept for the next launch.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "RunBinary.h"
#include "WindowRun.h"

namespace {

using apptest::EnvVar;
using apptest::run;
using apptest::RunResult;
using apptest::ScratchDir;
using apptest::scriptFile;

enum class Host { Headless, Window };

std::string hostArgs(Host h) { return h == Host::Headless ? "--headless " : ""; }
const char* hostName(Host h) { return h == Host::Headless ? "headless" : "window"; }

// The hosts this machine can run: always headless, the window where a GL context opens.
std::vector<Host> hosts(std::optional<EnvVar>& driver) {
    std::vector<Host> out{Host::Headless};
    std::string why;
    if (apptest::windowCanOpen(driver, &why)) out.push_back(Host::Window);
    else std::cout << "window not tested: " << why << "\n";
    return out;
}

}  // namespace

// The script's own "quit": a change to the store just before it is there on the next launch.
TEST(Quit, TheScriptsQuitEndsTheRunAndKeepsWhatWasStored) {
    std::optional<EnvVar> driver;
    for (Host h : hosts(driver)) {
        SCOPED_TRACE(hostName(h));
        ScratchDir dir;
        const std::string data = " --data-dir " + dir.path + "/data";
        const std::string quit = scriptFile(dir, "quit.script",
                                            "tap SensitivityButton\n"
                                            "slide SensitivitySlider 1.5\n"
                                            "quit\n"
                                            "expect ButtonManager.perception 7\n");  // never reached
        RunResult r = run(hostArgs(h) + "--proving-ground --car 1 --seed 3 --script " + quit + data, 120);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.out.find("perception"), std::string::npos) << "a command after the quit ran:\n" << r.out;

        const std::string check = scriptFile(dir, "check.script", "expect ButtonManager.perception 1.5\n");
        RunResult again = run("--headless --proving-ground --car 1 --seed 3 --script " + check + data, 120);
        EXPECT_EQ(again.status, 0) << "the sensitivity set before the quit was lost:\n" << again.out;
    }
}

// The menu's "Quit", pressed as a finger does, on a first launch (help page first)
// after a switch to Russian: status 0 in both hosts, and the next launch opens in Russian.
TEST(Quit, TheMenusQuitButtonEndsTheGameAndTheNextLaunchKeepsTheLanguage) {
    std::optional<EnvVar> driver;
    for (Host h : hosts(driver)) {
        SCOPED_TRACE(hostName(h));
        ScratchDir dir;
        const std::string data = " --data-dir " + dir.path + "/data";
        const std::string quit = scriptFile(dir, "quit.script",
                                            "wait 0.5\n"
                                            "tap HelpCloseButton\n"
                                            "tap LanguageButton\n"
                                            "expect MenuScript.lng 1\n"
                                            "tap QuitButton\n"
                                            "expect MenuScript.lng 7\n");  // never reached
        RunResult r = run(hostArgs(h) + "--seed 3 --script " + quit + data, 120);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.out.find("MenuScript.lng"), std::string::npos) << "a command after the quit ran:\n" << r.out;

        const std::string check = scriptFile(dir, "check.script",
                                             "expect MenuScript.lng 1\n"
                                             "expect GameLabel \"Игра\"\n");
        RunResult again = run("--headless --seed 3 --script " + check + data, 120);
        EXPECT_EQ(again.status, 0) << "the language chosen before the quit was lost:\n" << again.out;
    }
}
