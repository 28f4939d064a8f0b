// The window host end to end: the real binary in a real window (an X display, or
// SDL's offscreen driver on EGL when there is none), as the play command runs it.
// Software GL draws these frames, slowly: each run keeps to a few dozen of them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "RunBinary.h"
#include "WindowRun.h"
#include "app/CourseRun.h"
#include "app/Options.h"
#include "platform/PreferenceStore.h"
#include "state/PrefKeys.h"
#include "platform/gl/Screenshot.h"
#include "platform/sdl/GlWindow.h"

namespace {

using apptest::EnvVar;
using apptest::haveXDisplay;
using apptest::offscreenGlWorks;
using apptest::run;
using apptest::RunResult;
using apptest::ScratchDir;

// A proving-ground data folder whose store holds the Normal quality step and a
// language, as after a first launch: these tests judge the frame by the scenery
// behind the timer as Normal draws it.
void storeNormalQuality(const std::string& dataDir) {
    std::system(("mkdir -p " + dataDir).c_str());
    auto store = sr::openPreferenceFile(dataDir + "/" + app::kProvingGroundStore);
    store->setInt(prefkey::kQuality, 2);
    store->setInt(prefkey::kLanguage, 0);  // a returning launch: the first one would start at Low
    store->flush();
}

struct Rgb {
    int r, g, b;
    int luma() const { return (r * 3 + g * 6 + b) / 10; }
};
Rgb at(const sr::gl::Image& img, int x, int y) {
    const uint8_t* p = &img.rgb[(static_cast<size_t>(y) * img.width + x) * 3];
    return {p[0], p[1], p[2]};
}

// Text on screen: a good share of bright pixels, and many bright/dark edges along the rows.
struct Contrast {
    double brightShare = 0;
    int edges = 0;
};
Contrast contrastIn(const sr::gl::Image& img, int x0, int y0, int x1, int y1) {
    Contrast c;
    int bright = 0, total = 0;
    for (int y = y0; y < y1; ++y) {
        bool was = false;
        for (int x = x0; x < x1; ++x) {
            bool is = at(img, x, y).luma() > 215;
            bright += is;
            ++total;
            c.edges += x > x0 && is != was;
            was = is;
        }
    }
    c.brightShare = total ? static_cast<double>(bright) / total : 0;
    return c;
}

// Mean colour of a block.
Rgb meanIn(const sr::gl::Image& img, int x0, int y0, int x1, int y1) {
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) {
            Rgb p = at(img, x, y);
            r += p.r, g += p.g, b += p.b;
        }
    return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
}

// A display number with no X server behind it (no socket, no lock file).
std::string unusedDisplay() {
    for (int n = 4871; n < 4971; ++n) {
        struct stat st;
        std::string num = std::to_string(n);
        if (stat(("/tmp/.X11-unix/X" + num).c_str(), &st) != 0 && stat(("/tmp/.X" + num + "-lock").c_str(), &st) != 0)
            return ":" + num;
    }
    return ":4871";
}

// A bare X server, Xvfb with no window manager, on a display number it picks.
class BareXServer {
public:
    BareXServer(int width, int height) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            std::string fd = std::to_string(fds[1]);
            std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
            // -noreset: an X server resets as its last client leaves, refusing
            // connections meanwhile; a test that asks X about the game (each
            // question its own short client) would otherwise shut the game out.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Xvfb writes the display number once it accepts clients.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c;
        while (pid_ > 0 && poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~BareXServer() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    const std::string& display() const { return display_; }  // empty when it did not start

private:
    pid_t pid_ = -1;
    std::string display_;
};

TEST(WindowHost, AutopilotRunSavesTheFrameAtTheGivenGameTime) {
    std::optional<EnvVar> driver;
    if (!haveXDisplay()) {
        std::string why;
        if (!offscreenGlWorks(&why)) GTEST_SKIP() << "no X display and no offscreen GL (" << why << "): window not tested";
        driver.emplace("SDL_VIDEODRIVER", "offscreen");
    }
    ScratchDir dir;
    const std::string shot = dir.path + "/shot.png";
    // Half a second in, and the run goes on past it: the frame is the one at --at,
    // not the last. (The headless proving-ground tests drive the same session on.)
    storeNormalQuality(dir.path + "/data");
    RunResult r = run("--proving-ground --car 1 --autopilot --seed 5 --screenshot " + shot +
                      " --at 0.5 --quit-after 0.75 --data-dir " + dir.path + "/data");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("screenshot: " + shot + " (1280x720, at 0.50 s of game time)"), std::string::npos) << r.out;

    sr::gl::Image img;
    std::string why;
    ASSERT_TRUE(sr::gl::readPng(shot, img, &why)) << why;
    EXPECT_EQ(img.width, 1280);
    EXPECT_EQ(img.height, 720);
    // A drawn frame, not a cleared one: sample a grid and count the colours seen.
    std::set<uint32_t> colours;
    for (int y = 0; y < img.height; y += 8)
        for (int x = 0; x < img.width; x += 8) {
            const uint8_t* p = &img.rgb[(static_cast<size_t>(y) * img.width + x) * 3];
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
        }
    EXPECT_GT(colours.size(), 50u) << "the frame is (nearly) one colour";

    // Loosely, what a player sees at the start: the timer at the top centre (white
    // digits: bright pixels with many edges), the painted road ahead under the
    // camera (grey: channels close together) and grass beside it (green).
    Contrast timer = contrastIn(img, 500, 0, 780, 100);
    EXPECT_GT(timer.brightShare, 0.02) << "no bright text where the timer stands";
    // Before the Start gate it reads "0": four edges a row down some 45 rows.
    EXPECT_GT(timer.edges, 150) << "the timer region has no text-like edges";
    Rgb road = meanIn(img, 620, 660, 760, 715);
    EXPECT_LT(std::max({road.r, road.g, road.b}) - std::min({road.r, road.g, road.b}), 40) << "road is grey";
    Rgb grass = meanIn(img, 0, 250, 120, 330);
    EXPECT_GT(grass.g, grass.r + 10) << "grass beside the road is green";
    EXPECT_GT(grass.g, grass.b + 10);
}

// The frame log: a line for every frame drawn, with the frame's time, where the
// game was, and the heavy work noted in it (the track built for the run).
TEST(WindowHost, TheFrameLogHasALineForEveryFrameWithItsWork) {
    std::optional<EnvVar> driver;
    if (!haveXDisplay()) {
        std::string why;
        if (!offscreenGlWorks(&why)) GTEST_SKIP() << "no X display and no offscreen GL (" << why << "): window not tested";
        driver.emplace("SDL_VIDEODRIVER", "offscreen");
    }
    ScratchDir dir;
    const std::string log = dir.path + "/frames.log";
    RunResult r = run("--track 0 --car 1 --seed 5 --quit-after 0.5 --frame-log " + log + " --data-dir " + dir.path + "/data");
    ASSERT_EQ(r.status, 0) << r.out;
    std::ifstream in(log);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line.rfind("# frame\tgame_s\tframe_ms", 0), 0u) << line;
    int frames = 0;
    long last = 0;
    bool built = false;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream split(line);
        for (std::string c; std::getline(split, c, '\t');) cells.push_back(c);
        ASSERT_EQ(cells.size(), 11u) << line;
        // The engine's frame count: the run's set-up steps a few before the window's first.
        const long number = std::stol(cells[0]);
        EXPECT_TRUE(frames == 0 || number == last + 1) << "a frame is missing before " << line;
        last = number;
        ++frames;
        EXPECT_GT(std::stod(cells[2]), 0.0) << "a frame takes time: " << line;
        EXPECT_EQ(cells[9], "run") << line;
        built = built || cells[10].find("track 0 build") != std::string::npos;
    }
    EXPECT_GE(frames, 25) << "some 0.5 s of 1/60 s frames";
    EXPECT_EQ(last, 30) << "the last is the one at 0.5 s";
    EXPECT_TRUE(built) << "no frame noted the track's build";
}

TEST(WindowHost, WithoutAnyDisplayThePlayCommandSuggestsHeadless) {
    // No display named, or one named where no server answers: SDL's offscreen
    // driver would open a window nobody sees, so only when asked for by name.
    for (std::optional<std::string> name : {std::optional<std::string>(), std::optional(unusedDisplay())}) {
        SCOPED_TRACE(name ? "DISPLAY=" + *name : "no DISPLAY");
        EnvVar display("DISPLAY", name), wayland("WAYLAND_DISPLAY", std::nullopt),
            driver("SDL_VIDEODRIVER", std::nullopt);
        ScratchDir dir;
        RunResult r = run("--proving-ground --car 1 --quit-after 0.1 --data-dir " + dir.path, 60);
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_NE(r.out.find("--headless"), std::string::npos) << r.out;
        if (name) {
            EXPECT_NE(r.out.find(*name), std::string::npos) << r.out;
        }
        EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line: " << r.out;
    }
}

TEST(WindowHost, FullScreenWithoutAWindowManagerDrawsTheWindowItHas) {
    // Xvfb alone honours no full screen request: the window stays 1280x720 while
    // SDL reports the screen's 1600x900. The frame must fit the window X gave.
    BareXServer x(1600, 900);
    if (x.display().empty()) GTEST_SKIP() << "no Xvfb here: a bare X server is not tested";
    EnvVar display("DISPLAY", x.display()), wayland("WAYLAND_DISPLAY", std::nullopt),
        driver("SDL_VIDEODRIVER", std::nullopt);
    ScratchDir dir;
    const std::string shot = dir.path + "/full.png";
    storeNormalQuality(dir.path + "/data");
    RunResult r = run("--proving-ground --car 1 --fullscreen --seed 5 --screenshot " + shot +
                          " --at 0.25 --quit-after 0.25 --data-dir " + dir.path + "/data",
                      120);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("window: 1280x720 on "), std::string::npos) << r.out;
    sr::gl::Image img;
    std::string why;
    ASSERT_TRUE(sr::gl::readPng(shot, img, &why)) << why;
    EXPECT_EQ(img.width, 1280);
    EXPECT_EQ(img.height, 720);
    // The timer stands at the top centre of this window, not of one 1600 wide.
    EXPECT_GT(contrastIn(img, 500, 0, 780, 100).edges, 150) << "no timer at the window's top centre";
}

TEST(WindowHost, APhoneHeldUprightIsAskedToTurnIt) {
    BareXServer x(1080, 2400);
    if (x.display().empty()) GTEST_SKIP() << "no Xvfb here: a bare X server is not tested";
    EnvVar display("DISPLAY", x.display()), wayland("WAYLAND_DISPLAY", std::nullopt),
        driver("SDL_VIDEODRIVER", std::nullopt);
    ScratchDir dir;
    const std::string shot = dir.path + "/upright.png";
    RunResult r = run("--proving-ground --car 1 --window-size 1080x2400 --seed 5 --screenshot " + shot +
                          " --at 0.25 --quit-after 0.25 --data-dir " + dir.path + "/data",
                      120);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("window: 1080x2400 on "), std::string::npos) << r.out;
    sr::gl::Image img;
    std::string why;
    ASSERT_TRUE(sr::gl::readPng(shot, img, &why)) << why;
    EXPECT_EQ(img.width, 1080);
    EXPECT_EQ(img.height, 2400);
    // The card asking to turn the phone covers the run: its words across the
    // middle, and no road, grass or controls anywhere below them.
    EXPECT_GT(contrastIn(img, 40, 1380, 1040, 1600).edges, 300) << "no words on the card";
    const Rgb low = meanIn(img, 0, 1700, 1080, 2400), top = meanIn(img, 0, 200, 1080, 700);
    for (const Rgb& c : {low, top}) {
        EXPECT_LT(c.luma(), 40) << "the card is dark all over";
        EXPECT_LT(std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}), 12) << "and no colour of the game shows";
    }
}

// What X says of the game's window on `display`: "IsViewable", "IsUnMapped", or
// "" while there is none.
std::string mapStateOfGameWindow(const std::string& display) {
    FILE* p = popen(("xwininfo -display " + display + " -name 'Scrap Rally' 2>/dev/null").c_str(), "r");
    if (!p) return "";
    std::string out;
    char buf[1024];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
    const std::string key = "Map State: ";
    const size_t at = out.find(key);
    return at == std::string::npos ? "" : out.substr(at + key.size(), out.find('\n', at) - at - key.size());
}

TEST(WindowHost, AWindowHeldBackUntilItsFirstFrameStillComesUp) {
    // Hidden while the renderer sets up, the window must still come up once the
    // game draws: watched from outside while the game runs on its menu.
    if (std::system("command -v xwininfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xwininfo to ask X with";
    BareXServer x(1280, 720);
    if (x.display().empty()) GTEST_SKIP() << "no Xvfb here: a bare X server is not tested";
    EnvVar display("DISPLAY", x.display()), wayland("WAYLAND_DISPLAY", std::nullopt),
        driver("SDL_VIDEODRIVER", std::nullopt);
    ScratchDir dir;
    std::atomic<bool> ended{false};
    RunResult r{};
    std::thread game([&] {
        r = run("--quit-after 2 --data-dir " + dir.path + "/data", 120);
        ended = true;
    });
    std::set<std::string> seen;
    while (!ended) {
        seen.insert(mapStateOfGameWindow(x.display()));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    game.join();
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(seen.count("IsViewable")) << "the window never appeared";
}

TEST(WindowOptions, WindowSize) {
    auto ok = app::parseOptions({"--window-size", "2400x1080"});
    ASSERT_TRUE(ok.error.empty()) << ok.error;
    EXPECT_EQ(ok.options.windowWidth, 2400);
    EXPECT_EQ(ok.options.windowHeight, 1080);
    EXPECT_EQ(app::parseOptions({}).options.windowWidth, 1280);  // the window opened without the option
    EXPECT_EQ(app::parseOptions({}).options.windowHeight, 720);
    for (const char* bad : {"2400", "2400x", "x1080", "2400x1080x3", "-1x720", "63x720", "1280x8193", "1280 x 720", "wide"}) {
        auto r = app::parseOptions({"--window-size", bad});
        EXPECT_NE(r.error.find(std::string("\"") + bad + "\""), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
    EXPECT_NE(app::parseOptions({"--window-size"}).error.find("--window-size"), std::string::npos);
}

TEST(WindowOptions, UncappedIsOffUnlessAskedAndDocumented) {
    EXPECT_FALSE(app::parseOptions({}).options.uncapped);  // the game's own 60 fps cap
    auto ok = app::parseOptions({"--uncapped", "--track", "2"});
    ASSERT_TRUE(ok.error.empty()) << ok.error;
    EXPECT_TRUE(ok.options.uncapped);
    EXPECT_NE(app::usageText().find("--uncapped"), std::string::npos);
}

TEST(WindowOptions, WarmingShadersRunsOnItsOwn) {
    auto ok = app::parseOptions({"--warm-shaders", "--data-dir", "d", "--window-size", "800x480"});
    ASSERT_TRUE(ok.error.empty()) << ok.error;
    EXPECT_TRUE(ok.options.warmShaders);
    EXPECT_TRUE(app::parseOptions({"--hidden-window", "--track", "1"}).options.hiddenWindow);
    // Each of these would be a game the warm-up does not play.
    for (std::vector<std::string> args : {std::vector<std::string>{"--warm-shaders", "--headless"},
                                          {"--warm-shaders", "--track", "2"},
                                          {"--warm-shaders", "--script", "s"}}) {
        EXPECT_NE(app::parseOptions(args).error.find("--warm-shaders"), std::string::npos) << args[1];
    }
    EXPECT_NE(app::usageText().find("--warm-shaders"), std::string::npos);
    EXPECT_NE(app::usageText().find("--hidden-window"), std::string::npos);
}

TEST(WindowOptions, ScreenshotTimingAndFullScreen) {
    auto ok = app::parseOptions({"--fullscreen", "--screenshot", "a.png", "--at", "2.5"});
    ASSERT_TRUE(ok.error.empty()) << ok.error;
    EXPECT_TRUE(ok.options.fullscreen);
    EXPECT_EQ(ok.options.screenshot, "a.png");
    EXPECT_FLOAT_EQ(ok.options.screenshotAt, 2.5f);
    EXPECT_FLOAT_EQ(app::parseOptions({"--screenshot", "a.png"}).options.screenshotAt, 0.0f);  // the first frame

    struct Case { std::vector<std::string> args; const char* mentions; };
    const Case bad[] = {
        {{"--screenshot"}, "--screenshot"},
        {{"--screenshot", "a.png", "--at", "soon"}, "soon"},
        {{"--screenshot", "a.png", "--at", "-1"}, "-1"},
        {{"--at", "3"}, "--screenshot"},                        // a time with nothing to take
        {{"--headless", "--screenshot", "a.png"}, "--headless"},  // nothing is drawn headless
    };
    for (const Case& c : bad) {
        auto r = app::parseOptions(c.args);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

}  // namespace
