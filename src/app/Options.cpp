/*
 * Turns the command line into an Options value, or into a one-line error. The public entry point
 * runs a private parser that walks the words once from left to right, filling Options as it goes
 * and stopping at the first bad word. Rules about options that clash or need each other are
 * checked only after that walk, so the order in which they are typed does not matter. The error
 * text then passes through a filter that makes typed bytes fit for a terminal. A caller has to
 * look at the error first, because the options are partly filled when it is set.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>

namespace app {

namespace {
// Reads a whole unsigned number and is used for track, car and window sizes as well as the seed.
// The end pointer must reach the end of the string, so "12ab" fails, as do an empty string, a
// sign, a leading space and a number too big for 64 bits. After a failure out may still have been
// written (12 for "12ab"), so callers must use it only on true.
bool parseSeed(const std::string& s, uint64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
// The limit is cast to a whole number so that the message reads 86400 and not 86400.000000.
std::string secondsError(const char* option, const std::string& value) {
    return std::string("option ") + option + " needs seconds from 0 to " +
           std::to_string(static_cast<long>(kLongestWait)) + ", not \"" + value + "\"";
}
// An argument goes back to the terminal inside an error line: control bytes (an
// escape sequence, a newline) are shown as \xNN so they neither steer the terminal
// nor break the one line. Bytes of 0x80 and up pass, so UTF-8 names read as typed.
std::string printable(const std::string& s) {
    std::string out;
    // The loop variable is unsigned so that bytes from 0x80 up compare as large values and not as
    // negative ones, which would count as below 0x20. The escape byte 0x1B becomes \x1B: the high
    // half gives 1, the low half 11, which is B.
    for (unsigned char c : s) {
        if (c < 0x20 || c == 0x7f) {
            static const char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Declared ahead because parseOptions calls it before its body appears. Both unnamed namespaces in
// this file are the same one, so this declaration and the later definition are one function.
ParseResult parseArguments(const std::vector<std::string>& args);
}  // namespace

bool parseSeconds(const std::string& s, float& out) {
    // from_chars also accepts "inf", "nan" and a minus sign, so the finite and range tests are
    // needed after a successful read. "86400" passes, "86400.5" and "-1" do not, and "5s" fails
    // because the end was not reached. The value is written before the range is checked, so a
    // false result can leave a refused number in out.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out) && out >= 0.0f &&
           out <= kLongestWait;
}

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult r = parseArguments(args);
    // Cleaning the finished message here covers every error the parser builds, so the branches can
    // quote arguments as typed. An empty error stays empty and still means success.
    r.error = printable(r.error);
    return r;
}

// The ranges and defaults in this text are typed by hand, so a change to a limit in the parser or
// a default in Options has to be repeated here.
std::string usageText() {
    return "Usage: scraprally [options]\n"
           "Scrap Rally: off-road time trials in junk-built cars.\n"
           "Opens on the main menu; --proving-ground and --track go straight to a run.\n"
           "\n"
           "  --help              show this help and exit\n"
           "  --version           print the version and exit\n"
           "  --headless          run without a window (deterministic, fixed 1/60 s frames)\n"
           "  --data-dir DIR      keep the preference store in DIR\n"
           "                      (default: $XDG_DATA_HOME/scraprally or ~/.local/share/scraprally)\n"
           "  --seed N            seed the random draws (verdicts and the like)\n"
           "  --quit-after SECS   quit after SECS seconds of game time, 0 to 86400\n"
           "                      (headless default: a single frame)\n"
           "  --script FILE       play FILE, a script of commands on named controls\n"
           "                      (see the README)\n"
           "  --list-controls     print the name of every control and exit\n"
           "  --proving-ground    drive a timed run on the proving ground\n"
           "  --track K           drive a run on track K, 0 to 5, as if the garage had been\n"
           "                      left with that track (best times are the player's own)\n"
           "  --car N             the car for the proving ground or the track, 1 to 6\n"
           "                      (default 1)\n"
           "  --autopilot         let the autopilot drive (the script can also switch it)\n"
           "\n"
           "Window:\n"
           "  --fullscreen        start full screen (F11 switches)\n"
           "  --window-size WxH   open the window W by H pixels, each 64 to 8192\n"
           "                      (default 1280x720; 1080x2400 is a phone held upright)\n"
           "  --screenshot FILE   save the frame at the game time --at gives as a PNG\n"
           "  --at SECS           when the screenshot is taken (default 0: the first frame)\n"
           "  --uncapped          draw frames as fast as the machine can, with no frame-rate\n"
           "                      cap and no vertical sync (for measuring frame rates)\n"
           "  --frame-log FILE    write a line for every frame to FILE: its wall time, the\n"
           "                      engine's share of it, where the game was and what heavy\n"
           "                      work it did (a track built, a car placed, a time stored)\n"
           "  --hidden-window     never show the window: the game runs and draws unseen\n"
           "  --warm-shaders      have the graphics driver compile and keep every shader the\n"
           "                      game draws with (each quality step, each track), then exit;\n"
           "                      done once for a build and a driver, at once after that\n"
           "  With --screenshot or --quit-after every frame is 1/60 s of game time,\n"
           "  as headless, so a run shows the same moment whatever the machine.\n";
}

namespace {
// "2400x1080": two whole numbers of pixels, each from 64 (a window still worth
// drawing) to 8192 (beyond any screen and most GL drivers' limits).
bool parseWindowSize(const std::string& s, int& w, int& h) {
    // The split is at the first x, and each side must then be a complete number. "2400x1080" gives
    // 2400 and 1080; "x720" fails on its empty left side, and "800x600x2" fails because "600x2" is
    // not a number.
    const size_t x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    uint64_t a, b;
    if (!parseSeed(s.substr(0, x), a) || !parseSeed(s.substr(x + 1), b)) return false;
    // The range is tested while the values are still 64 bits wide, since a huge number cast to int
    // first could land inside it. The outputs are set only after this, so a refused size leaves
    // the defaults alone.
    if (a < 64 || a > 8192 || b < 64 || b > 8192) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

ParseResult parseArguments(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    // Remembers that --at was typed, since its value cannot tell: "--at 0" stores the same 0 as
    // the default.
    bool atGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the word after the option and moves i onto it, so the loop does not read it again
        // as an option. It takes that word even when it begins with dashes. With no word left it
        // sets the error and returns null, and the branch must return at once.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                r.error = "option " + a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--data-dir") {
            auto v = value("a folder");
            if (!v) return r;
            if (v->empty()) { r.error = "option --data-dir needs a folder"; return r; }
            o.dataDir = *v;
        } else if (a == "--seed") {
            auto v = value("a number");
            if (!v) return r;
            uint64_t s;
            if (!parseSeed(*v, s)) { r.error = "option --seed needs a whole number, not \"" + *v + "\""; return r; }
            o.seed = s;
        } else if (a == "--quit-after") {
            auto v = value("a number of seconds");
            if (!v) return r;
            float s;
            if (!parseSeconds(*v, s)) { r.error = secondsError("--quit-after", *v); return r; }
            o.quitAfter = s;
        } else if (a == "--script") {
            auto v = value("a file");
            if (!v) return r;
            o.script = *v;
        } else if (a == "--proving-ground") {
            o.provingGround = true;
        } else if (a == "--track") {
            auto v = value("a track number");
            if (!v) return r;
            uint64_t k;
            // The test for k above 5 comes before the cast to int. Track 0 is a real choice, which
            // is why the option is stored as an optional and not as a plain number with 0 for
            // none.
            if (!parseSeed(*v, k) || k > 5) { r.error = "option --track needs a track number 0 to 5, not \"" + *v + "\""; return r; }
            o.track = static_cast<int>(k);
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--car") {
            auto v = value("a car number");
            if (!v) return r;
            uint64_t n;
            if (!parseSeed(*v, n) || n < 1 || n > 6) { r.error = "option --car needs a car number 1 to 6, not \"" + *v + "\""; return r; }
            o.car = static_cast<int>(n);
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--window-size") {
            auto v = value("a size such as 2400x1080");
            if (!v) return r;
            if (!parseWindowSize(*v, o.windowWidth, o.windowHeight)) {
                r.error = "option --window-size needs WxH, each 64 to 8192 pixels, not \"" + *v + "\"";
                return r;
            }
        } else if (a == "--screenshot") {
            auto v = value("a file");
            if (!v) return r;
            if (v->empty()) { r.error = "option --screenshot needs a file"; return r; }
            o.screenshot = *v;
        } else if (a == "--at") {
            auto v = value("a number of seconds");
            if (!v) return r;
            if (!parseSeconds(*v, o.screenshotAt)) { r.error = secondsError("--at", *v); return r; }
            atGiven = true;
        } else if (a == "--uncapped") {
            o.uncapped = true;
        } else if (a == "--frame-log") {
            auto v = value("a file");
            if (!v) return r;
            if (v->empty()) { r.error = "option --frame-log needs a file"; return r; }
            o.frameLog = *v;
        } else if (a == "--hidden-window") {
            o.hiddenWindow = true;
        } else if (a == "--warm-shaders") {
            o.warmShaders = true;
        } else if (a == "--list-controls") {
            o.listControls = true;
        } else {
            r.error = "unknown option \"" + a + "\" (see scraprally --help)";
            return r;
        }
    }
    // One chain, so only the first broken rule is reported. o.track is tested for being given, not
    // for its number, so "--track 0 --proving-ground" is refused too.
    if (o.track && o.provingGround) r.error = "options --track and --proving-ground pick two different courses";
    else if (atGiven && o.screenshot.empty()) r.error = "option --at needs --screenshot FILE";
    else if (!o.screenshot.empty() && o.headless) r.error = "option --screenshot needs the window (drop --headless)";
    else if (!o.frameLog.empty() && o.headless) r.error = "option --frame-log needs the window (drop --headless)";
    else if (o.warmShaders && (o.headless || drivesCourse(o) || !o.script.empty()))
        r.error = "option --warm-shaders runs on its own (with --data-dir and --window-size at most)";
    return r;
}
}  // namespace

}  // namespace app
