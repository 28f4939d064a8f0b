/*
 * Plays a text script against the running game, pressing its controls and checking what it shows.
 * Loading splits the text into numbered lines of words and refuses the whole script at the first
 * malformed line; running then carries out the lines in order and stops at the first that fails,
 * with the source name and line number in the message. Commands act through the same pointer
 * calls, scene lookups and shared fields, and game time passes only when a command steps frames.
 * Fingers put down by one command can stay down for later ones until they are released.
 */
#include "app/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/ControlPoints.h"
#include "app/Options.h"
#include "platform/Engine.h"
#include "platform/Ui.h"
#include "state/NumberText.h"
#include "state/SharedState.h"

namespace app {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Finite numbers only: from_chars also reads "inf" and "nan".
bool toFloat(const std::string& s, float& out) {
    // As in parseSeconds the whole word must be used up, but there is no range here, so negative
    // numbers such as a drag to the left pass.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}
bool toInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Where a line stops being text: the first byte that is a control character
// (tabs and a Windows line end's CR pass) or not part of well-formed UTF-8.
// Script words end up in messages on the terminal, which must not get raw bytes.
size_t firstNonText(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if ((c < 0x20 && c != '\t' && c != '\r') || c == 0x7F) return i;
            ++i;
            continue;
        }
        // The lead byte tells how many bytes follow and gives the top bits of the code point. C0
        // and C1 are left out because they could only start an overlong form, and F5 and up would
        // lie beyond Unicode.
        size_t more;
        unsigned cp;
        if (c >= 0xC2 && c <= 0xDF) more = 1, cp = c & 0x1Fu;
        else if (c >= 0xE0 && c <= 0xEF) more = 2, cp = c & 0x0Fu;
        else if (c >= 0xF0 && c <= 0xF4) more = 3, cp = c & 0x07u;
        else return i;
        if (i + more >= s.size()) return i;  // cut short at the end of the line
        for (size_t k = 1; k <= more; ++k) {
            const unsigned char b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) return i;
            // Each following byte adds six bits. For C3 A9 cp starts at 3 and becomes 3 * 64 +
            // 0x29 = 0xE9, the letter é.
            cp = cp << 6 | (b & 0x3Fu);
        }
        // An overlong form spells a small code point with too many bytes: E0 80 AF would decode to
        // 0x2F, a plain slash. Two-byte forms need no test, as the lead byte range rules them out.
        const bool overlong = (more == 2 && cp < 0x800) || (more == 3 && cp < 0x10000);
        // The C1 controls are well-formed UTF-8, yet some terminals act on them: C2 9B decodes to
        // 0x9B, which can start an escape sequence.
        const bool c1Control = cp >= 0x80 && cp <= 0x9F;
        if (overlong || c1Control || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
        i += more + 1;
    }
    return std::string::npos;
}

}  // namespace

ScriptRunner::ScriptRunner(sr::Engine& engine, sr::UiSystem& ui, std::ostream& out, std::ostream& err)
    : engine_(engine), ui_(ui), out_(out), err_(err) {
    // All frames the script runs go through this callable. It captures this, so a copied or moved
    // runner would still step through the object it was made in.
    stepFrame = [this] { engine_.frame(kFrame); };
}

// Splits a line at spaces, tabs and CR; double quotes hold a word with spaces together. An empty
// result with no error means a blank or comment line. An unclosed quote returns no words and sets
// error, if the caller passed one.
std::vector<std::string> ScriptRunner::tokenize(const std::string& line, std::string* error) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') { ++i; continue; }
        // Seen only where a word would start, so "# note" is a comment while "a#b" stays one word,
        // and a quoted # is kept.
        if (c == '#') break;
        std::string w;
        if (c == '"') {
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos) {
                if (error) *error = "a quotation mark is not closed";
                return {};
            }
            // An empty pair of quotes gives an empty word, which lets expect compare with empty
            // text. A quote opens a quoted word only at the word's start; in the middle of one it
            // is an ordinary character.
            w = line.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') w += line[i++];
        }
        words.push_back(std::move(w));
    }
    return words;
}

bool ScriptRunner::loadFile(const std::string& path) {
    lines_.clear();
    std::error_code ec;
    // On Linux a folder can be opened for reading and fails only at the read, so it is caught
    // beforehand to give a clear message.
    if (std::filesystem::is_directory(path, ec)) {
        loadError_ = "the script " + path + " is a folder, not a file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        loadError_ = "cannot read the script " + path;
        return false;
    }
    // One byte past the cap tells a script that is too long from one that just fits;
    // a device such as /dev/zero is never read further.
    std::string text(kMaxScriptBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A script shorter than the buffer ends the read early, which sets the stream's eof and fail
    // flags but not bad. Cutting to gcount drops the zero padding, which would otherwise be
    // refused as control bytes.
    text.resize(static_cast<size_t>(in.gcount()));
    if (in.bad()) {
        loadError_ = "cannot read the script " + path;
        return false;
    }
    if (text.size() > kMaxScriptBytes) {
        loadError_ = "the script " + path + " is longer than " + std::to_string(kMaxScriptBytes >> 20) +
                     " MiB; is it the right file?";
        return false;
    }
    loadText(text, path);
    // loadText clears the error and sets it again if a line is malformed, so an empty error here
    // means that the lines are ready to run.
    return loadError_.empty();
}

void ScriptRunner::loadText(const std::string& text, const std::string& sourceName) {
    source_ = sourceName;
    loadError_.clear();
    lines_.clear();
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, though they are not stored, so that messages
        // give the line number an editor shows.
        ++n;
        // Checked before the line is split, because later messages quote its words to the
        // terminal. The column reported counts bytes from 1, not characters.
        if (size_t bad = firstNonText(line); bad != std::string::npos) {
            char what[80];
            std::snprintf(what, sizeof what, ": not a text script (byte 0x%02X in column %zu)",
                          static_cast<unsigned char>(line[bad]), bad + 1);
            loadError_ = source_ + ":" + std::to_string(n) + what;
            lines_.clear();
            return;
        }
        std::string error;
        auto words = tokenize(line, &error);
        if (!error.empty()) {
            loadError_ = source_ + ":" + std::to_string(n) + ": " + error;
            lines_.clear();
            return;
        }
        if (!words.empty()) lines_.push_back({n, std::move(words)});
    }
}

// Returns 0 when the script ends or the game quits, and 1 on a load error or a failed command. A
// load error is reported here, before any command has run.
int ScriptRunner::run() {
    if (!loadError_.empty()) {
        err_ << loadError_ << "\n";
        return 1;
    }
    for (const Line& l : lines_) {
        std::string why;
        if (!execute(l, why)) {
            err_ << source_ << ":" << l.number << ": " << why << "\n";
            return 1;
        }
        if (quit_ || engine_.app().quitRequested()) break;
    }
    return 0;
}

void ScriptRunner::frames(float secs) {
    // Rounds to the nearest frame: 0.5 s is 30 frames, 0.01 s is one and 0.008 s is none. The quit
    // request is looked at before each frame, so a long wait ends soon after the game asks to
    // stop.
    long n = std::lround(secs / kFrame);
    for (long i = 0; i < n && !engine_.app().quitRequested(); ++i) stepFrame();
}

bool ScriptRunner::seconds(const std::string& word, float& out, std::string& why) const {
    if (parseSeconds(word, out)) return true;
    why = "not a number of seconds from 0 to " + std::to_string(static_cast<long>(kLongestWait)) + ": " + word;
    return false;
}

sr::UiControl* ScriptRunner::findControl(const std::string& name, std::string& why) const {
    sr::UiControl* c = ui_.control(name);
    if (!c) why = "no shown control named \"" + name + "\"";
    return c;
}


// Gives the text that print and expect use. A shared field wins over a scene object of the same
// name. For an object its own text comes first, then a slider's or dropdown's value, then the text
// of a child such as a button's label, and last whether it is on the screen. found tells an empty
// text from an unknown name.
std::string ScriptRunner::describe(const std::string& name, bool& found) const {
    found = true;
    if (const SharedField* f = sharedFields().find(name)) return f->text();
    sr::SceneObject* o = engine_.scene().find(name);
    if (!o) { found = false; return {}; }
    if (auto* t = o->get<sr::UiText>()) return t->text;
    if (auto* s = o->get<sr::UiSlider>()) return generalNumber(s->value());
    if (auto* d = o->get<sr::UiDropdown>()) {
        int v = d->value();
        // A dropdown reads as its entry's text; a value outside the list is given as a number
        // instead of being used as an index.
        return v >= 0 && v < static_cast<int>(d->options.size()) ? d->options[v] : std::to_string(v);
    }
    if (auto* t = o->getInChildren<sr::UiText>()) return t->text;
    return o->shown() ? "shown" : "hidden";
}

bool ScriptRunner::execute(const Line& l, std::string& why) {
    const auto& w = l.words;
    // Safe to index, since loadText stores only lines with at least one word.
    const std::string& cmd = w[0];
    // n counts the words after the command itself, so need(2) asks for at least three in all.
    // Further words are let through, as the optional ones are read by each command.
    auto need = [&](size_t n, const char* usage) {
        if (w.size() < n + 1) { why = std::string("usage: ") + usage; return false; }
        return true;
    };
    if (cmd == "tap" || cmd == "hold") {
        if (!need(1, "tap|hold NAME")) return false;
        sr::UiControl* c = findControl(w[1], why);
        if (!c) return false;
        // Each press takes a new finger number, so a tap or drag cannot be mistaken for a finger
        // that an earlier hold left down.
        int finger = nextFinger_++;
        ui_.pointerDown(finger, centreOf(*c));
        if (cmd == "hold") {
            held_.push_back({w[1], finger});
            stepFrame();
            return true;
        }
        // The press and the lift each get a frame of their own, so the game runs once with the
        // finger down and once after it is up.
        stepFrame();
        ui_.pointerUp(finger, centreOf(*c));
        stepFrame();
        return true;
    }
    if (cmd == "release") {
        if (!need(1, "release NAME")) return false;
        for (auto it = held_.begin(); it != held_.end(); ++it) {
            if (it->first != w[1]) continue;
            // Looked up again, since frames have passed since the hold and the control may be
            // gone. The finger is then lifted at a default point, so that it does not stay down
            // for good. If a name is held twice, the oldest hold goes first.
            sr::UiControl* c = ui_.control(w[1]);
            ui_.pointerUp(it->second, c ? centreOf(*c) : sr::Vec2{});
            held_.erase(it);
            stepFrame();
            return true;
        }
        why = "\"" + w[1] + "\" is not held";
        return false;
    }
    if (cmd == "slide") {
        float v, secs = 0.0f;
        if (!need(2, "slide NAME VALUE [SECONDS]")) return false;
        if (!toFloat(w[2], v)) { why = "not a number: " + w[2]; return false; }
        if (w.size() > 3 && !seconds(w[3], secs, why)) return false;
        sr::UiControl* c = findControl(w[1], why);
        if (!c) return false;
        auto* s = dynamic_cast<sr::UiSlider*>(c);
        if (!s) { why = "\"" + w[1] + "\" is not a slider"; return false; }
        // The form without a time sets the value directly instead of with a finger, so whether the
        // slider may be moved has to be asked here.
        if (!s->interactable) { why = "\"" + w[1] + "\" is not interactable"; return false; }
        if (w.size() <= 3) {
            // As a quick flick would: the value follows, then the finger lets go.
            s->setValue(v);
            s->onRelease();
            stepFrame();
            return true;
        }
        // A finger of its own: down on the middle of the track (an edge press could
        // miss), along to the value, held there for the time (at least one frame),
        // then lifted, and the slider does what it does on a release.
        int finger = nextFinger_++;
        sr::Vec2 p = sliderPoint(*s, v);
        ui_.pointerDown(finger, centreOf(*s));
        ui_.pointerMove(finger, p);
        frames(std::max(secs, kFrame));
        ui_.pointerUp(finger, p);
        stepFrame();
        return true;
    }
    if (cmd == "pick") {
        int idx;
        if (!need(2, "pick NAME INDEX")) return false;
        if (!toInt(w[2], idx)) { why = "not an index: " + w[2]; return false; }
        sr::UiControl* c = findControl(w[1], why);
        if (!c) return false;
        auto* d = dynamic_cast<sr::UiDropdown*>(c);
        if (!d) { why = "\"" + w[1] + "\" is not a dropdown"; return false; }
        // With three entries 0, 1 and 2 are allowed. The index is checked before setValue, so a
        // wrong one fails the script and changes nothing.
        if (idx < 0 || idx >= static_cast<int>(d->options.size())) { why = "no entry " + w[2]; return false; }
        d->setValue(idx);
        stepFrame();
        return true;
    }
    if (cmd == "drag") {
        float dx, dy, secs = 0.5f;
        if (!need(3, "drag NAME DX DY [SECONDS]")) return false;
        if (!toFloat(w[2], dx) || !toFloat(w[3], dy)) {
            why = "not a number";
            return false;
        }
        if (w.size() > 4 && !seconds(w[4], secs, why)) return false;
        sr::UiControl* c = findControl(w[1], why);
        if (!c) return false;
        int finger = nextFinger_++;
        sr::Vec2 p0 = centreOf(*c);
        ui_.pointerDown(finger, p0);
        stepFrame();
        // At least one step, so that a drag of 0 s still moves and the division below has no zero.
        // The default 0.5 s gives 30 steps.
        long n = std::max(1L, std::lround(secs / kFrame));
        for (long i = 1; i <= n; ++i) {
            // The finger moves evenly: with DX 300 and 30 steps, step 15 is at 150. The last step
            // has t = 1 and lands on the full distance, where the finger is then lifted.
            float t = static_cast<float>(i) / n;
            ui_.pointerMove(finger, {p0.x + dx * t, p0.y + dy * t});
            stepFrame();
        }
        ui_.pointerUp(finger, {p0.x + dx, p0.y + dy});
        stepFrame();
        return true;
    }
    if (cmd == "tilt") {
        float x, y = -1.0f, z = 0.0f;
        if (!need(1, "tilt X [Y [Z]]")) return false;
        if (!toFloat(w[1], x) || (w.size() > 2 && !toFloat(w[2], y)) || (w.size() > 3 && !toFloat(w[3], z))) {
            why = "not a number";
            return false;
        }
        // No frame is stepped here, so the tilt is first felt in the frames of a later command.
        // Axes left out go back to -1 for Y and 0 for Z, not to their previous values.
        engine_.input().acceleration = {x, y, z};
        return true;
    }
    if (cmd == "wait") {
        float s;
        if (!need(1, "wait SECONDS")) return false;
        if (!seconds(w[1], s, why)) return false;
        frames(s);
        return true;
    }
    if (cmd == "autopilot") {
        if (!need(1, "autopilot on|off")) return false;
        if (w[1] != "on" && w[1] != "off") { why = "usage: autopilot on|off"; return false; }
        // The callback is optional; without one the command fails, so a script cannot go on
        // believing that the autopilot drives.
        if (!setAutopilot) { why = "there is no autopilot in this run"; return false; }
        setAutopilot(w[1] == "on");
        return true;
    }
    if (cmd == "wait-shown" || cmd == "wait-hidden") {
        const bool wantShown = cmd == "wait-shown";
        float limit = 60.0f;
        if (!need(1, wantShown ? "wait-shown NAME [SECONDS]" : "wait-hidden NAME [SECONDS]")) return false;
        if (w.size() > 2 && !seconds(w[2], limit, why)) return false;
        // Counted in frames: a float sum of 1/60 s steps stops growing at 2^19 s.
        const long last = std::lround(limit / kFrame);
        // The state is tested before each frame and once more after the last: a limit of 1 s gives
        // 60 frames and 61 tests, and a limit of 0 one test and no frame.
        for (long i = 0;; ++i) {
            sr::SceneObject* o = engine_.scene().find(w[1]);
            // An object that does not exist counts as hidden, so wait-hidden also ends when the
            // object is removed from the scene. It is looked up anew each time because frames may
            // create or remove it.
            if ((o && o->shown()) == wantShown) {
                // Shown in the last frame: what it holds is created in the next, and
                // only then can its controls be pressed. (Gone from the screen, a
                // fade has let go of the controls under it in that frame too.)
                if (i > 0) stepFrame();
                return true;
            }
            if (i >= last || engine_.app().quitRequested()) break;
            stepFrame();
        }
        why = "\"" + w[1] + "\" was " + (wantShown ? "not shown" : "still shown") + " within " + generalNumber(limit) + " s";
        return false;
    }
    if (cmd == "print") {
        if (!need(1, "print NAME")) return false;
        bool found;
        std::string v = describe(w[1], found);
        if (!found) { why = "nothing named \"" + w[1] + "\""; return false; }
        out_ << w[1] << ": " << v << "\n";
        return true;
    }
    if (cmd == "expect") {
        if (!need(2, "expect NAME VALUE")) return false;
        if (const SharedField* f = sharedFields().find(w[1])) {
            // Three outcomes: no value means that the word is not one this field can have, false
            // that the field reads something else, and true a match. The first has its own
            // message, as the mistake is then in the script.
            std::optional<bool> reads = f->reads(w[2]);
            if (!reads) { why = "\"" + w[2] + "\" is not a value of " + w[1]; return false; }
            if (!*reads) { why = "expected " + w[1] + " to read \"" + w[2] + "\", it reads \"" + f->text() + "\""; return false; }
            return true;
        }
        // "shown" / "hidden" ask whether the object is on the screen (its parents too),
        // whatever text it holds.
        if (w[2] == "shown" || w[2] == "hidden") {
            sr::SceneObject* o = engine_.scene().find(w[1]);
            if (!o) { why = "nothing named \"" + w[1] + "\""; return false; }
            const char* is = o->shown() ? "shown" : "hidden";
            if (w[2] != is) { why = "expected " + w[1] + " to be " + w[2] + ", it is " + is; return false; }
            return true;
        }
        bool found;
        std::string v = describe(w[1], found);
        if (!found) { why = "nothing named \"" + w[1] + "\""; return false; }
        // The texts must match exactly, including case and spaces. A slider is compared in the
        // form print shows, so its number has to be written the same way.
        if (v != w[2]) { why = "expected " + w[1] + " to read \"" + w[2] + "\", it reads \"" + v + "\""; return false; }
        return true;
    }
    if (cmd == "quit") {
        // The game quits as the menu's "Quit" makes it: the host ends the run.
        quit_ = true;
        engine_.app().quit();
        return true;
    }
    why = "unknown command \"" + cmd + "\"";
    return false;
}

}  // namespace app
