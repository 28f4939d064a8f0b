#include "app/ScriptRunner.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "app/ControlPoints.h"
#include "platform/Engine.h"
#include "platform/Ui.h"
#include "state/NumberText.h"
#include "state/SharedState.h"

namespace app {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

bool toFloat(const std::string& s, float& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
bool toInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

ScriptRunner::ScriptRunner(sr::Engine& engine, sr::UiSystem& ui, std::ostream& out, std::ostream& err)
    : engine_(engine), ui_(ui), out_(out), err_(err) {
    stepFrame = [this] { engine_.frame(kFrame); };
}

std::vector<std::string> ScriptRunner::tokenize(const std::string& line, std::string* error) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') { ++i; continue; }
        if (c == '#') break;
        std::string w;
        if (c == '"') {
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos) {
                if (error) *error = "a quotation mark is not closed";
                return {};
            }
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
    std::ifstream in(path);
    if (!in) {
        loadError_ = "cannot read the script " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    loadText(ss.str(), path);
    return loadError_.empty();
}

void ScriptRunner::loadText(const std::string& text, const std::string& sourceName) {
    source_ = sourceName;
    lines_.clear();
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        std::string error;
        auto words = tokenize(line, &error);
        if (!error.empty()) {
            loadError_ = source_ + ":" + std::to_string(n) + ": " + error;
            return;
        }
        if (!words.empty()) lines_.push_back({n, std::move(words)});
    }
}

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

void ScriptRunner::frames(float seconds) {
    long n = std::lround(seconds / kFrame);
    for (long i = 0; i < n && !engine_.app().quitRequested(); ++i) stepFrame();
}

sr::UiControl* ScriptRunner::findControl(const std::string& name, std::string& why) const {
    sr::UiControl* c = ui_.control(name);
    if (!c) why = "no shown control named \"" + name + "\"";
    return c;
}


std::string ScriptRunner::describe(const std::string& name, bool& found) const {
    found = true;
    if (const SharedField* f = sharedFields().find(name)) return f->text();
    sr::SceneObject* o = engine_.scene().find(name);
    if (!o) { found = false; return {}; }
    if (auto* t = o->get<sr::UiText>()) return t->text;
    if (auto* s = o->get<sr::UiSlider>()) return generalNumber(s->value());
    if (auto* d = o->get<sr::UiDropdown>()) {
        int v = d->value();
        return v >= 0 && v < static_cast<int>(d->options.size()) ? d->options[v] : std::to_string(v);
    }
    if (auto* t = o->getInChildren<sr::UiText>()) return t->text;
    return o->shown() ? "shown" : "hidden";
}

bool ScriptRunner::execute(const Line& l, std::string& why) {
    const auto& w = l.words;
    const std::string& cmd = w[0];
    auto need = [&](size_t n, const char* usage) {
        if (w.size() < n + 1) { why = std::string("usage: ") + usage; return false; }
        return true;
    };
    if (cmd == "tap" || cmd == "hold") {
        if (!need(1, "tap|hold NAME")) return false;
        sr::UiControl* c = findControl(w[1], why);
        if (!c) return false;
        int finger = nextFinger_++;
        ui_.pointerDown(finger, centreOf(*c));
        if (cmd == "hold") {
            held_.push_back({w[1], finger});
            stepFrame();
            return true;
        }
        stepFrame();
        ui_.pointerUp(finger, centreOf(*c));
        stepFrame();
        return true;
    }
    if (cmd == "release") {
        if (!need(1, "release NAME")) return false;
        for (auto it = held_.begin(); it != held_.end(); ++it) {
            if (it->first != w[1]) continue;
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
        float v;
        if (!need(2, "slide NAME VALUE")) return false;
        if (!toFloat(w[2], v)) { why = "not a number: " + w[2]; return false; }
        sr::UiControl* c = findControl(w[1], why);
        if (!c) return false;
        auto* s = dynamic_cast<sr::UiSlider*>(c);
        if (!s) { why = "\"" + w[1] + "\" is not a slider"; return false; }
        if (!s->interactable) { why = "\"" + w[1] + "\" is not interactable"; return false; }
        // As a finger would: the value follows, then the finger lets go.
        s->setValue(v);
        s->onRelease();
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
        if (idx < 0 || idx >= static_cast<int>(d->options.size())) { why = "no entry " + w[2]; return false; }
        d->setValue(idx);
        stepFrame();
        return true;
    }
    if (cmd == "drag") {
        float dx, dy, secs = 0.5f;
        if (!need(3, "drag NAME DX DY [SECONDS]")) return false;
        if (!toFloat(w[2], dx) || !toFloat(w[3], dy) || (w.size() > 4 && !toFloat(w[4], secs))) {
            why = "not a number";
            return false;
        }
        sr::UiControl* c = findControl(w[1], why);
        if (!c) return false;
        int finger = nextFinger_++;
        sr::Vec2 p0 = centreOf(*c);
        ui_.pointerDown(finger, p0);
        stepFrame();
        long n = std::max(1L, std::lround(secs / kFrame));
        for (long i = 1; i <= n; ++i) {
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
        engine_.input().acceleration = {x, y, z};
        return true;
    }
    if (cmd == "wait") {
        float s;
        if (!need(1, "wait SECONDS")) return false;
        if (!toFloat(w[1], s) || s < 0) { why = "not a number of seconds: " + w[1]; return false; }
        frames(s);
        return true;
    }
    if (cmd == "autopilot") {
        if (!need(1, "autopilot on|off")) return false;
        if (w[1] != "on" && w[1] != "off") { why = "usage: autopilot on|off"; return false; }
        if (!setAutopilot) { why = "there is no autopilot in this run"; return false; }
        setAutopilot(w[1] == "on");
        return true;
    }
    if (cmd == "wait-shown") {
        float limit = 60.0f;
        if (!need(1, "wait-shown NAME [SECONDS]")) return false;
        if (w.size() > 2 && !toFloat(w[2], limit)) { why = "not a number: " + w[2]; return false; }
        for (float t = 0; t <= limit; t += kFrame) {
            if (sr::SceneObject* o = engine_.scene().find(w[1]); o && o->shown()) return true;
            if (engine_.app().quitRequested()) break;
            stepFrame();
        }
        why = "\"" + w[1] + "\" was not shown within " + generalNumber(limit) + " s";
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
            std::optional<bool> reads = f->reads(w[2]);
            if (!reads) { why = "\"" + w[2] + "\" is not a value of " + w[1]; return false; }
            if (!*reads) { why = "expected " + w[1] + " to read \"" + w[2] + "\", it reads \"" + f->text() + "\""; return false; }
            return true;
        }
        bool found;
        std::string v = describe(w[1], found);
        if (!found) { why = "nothing named \"" + w[1] + "\""; return false; }
        if (v != w[2]) { why = "expected " + w[1] + " to read \"" + w[2] + "\", it reads \"" + v + "\""; return false; }
        return true;
    }
    if (cmd == "quit") {
        quit_ = true;
        return true;
    }
    why = "unknown command \"" + cmd + "\"";
    return false;
}

}  // namespace app
