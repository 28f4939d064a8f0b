// Scenario: creation and the frame tick (run timer).
#include "race/Scenario.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "menu/MenuScript.h"
#include "platform/Clock.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "state/PrefKeys.h"
#include "state/SharedField.h"
#include "vehicle/ButtonManager.h"

// The start values repeat the initialisers in Scenario.h, so a change to one must be made in both.
void shareScenarioFields(SharedFields& fields) {
    fields.add("Scenario.resist", Scenario::resist, 0.0f);
    fields.add("Scenario.plColor", Scenario::plColor, sr::Color{});
    fields.add("Scenario.realTime", Scenario::realTime, 0.0f);
    fields.add("Scenario.premSec", Scenario::premSec, false);
    fields.add("Scenario.res", Scenario::res, 0.0f);
    fields.add("Scenario.timeStartText", Scenario::timeStartText, 0.0f);
    fields.add("Scenario.premText", Scenario::premText, false);
    fields.add("Scenario.message", Scenario::message, std::string{});
    fields.add("Scenario.rasingOn", Scenario::rasingOn, false);
    fields.add("Scenario.alphas", Scenario::alphas, nullptr);
    fields.add("Scenario.pos", Scenario::pos, sr::Vec3{});
    fields.add("Scenario.numTexturResist", Scenario::numTexturResist, 0);
    fields.add("Scenario.xP", Scenario::xP, 0);
    fields.add("Scenario.zP", Scenario::zP, 0);
}

namespace {

// Timer text: whole seconds, a point, then exactly two digits of hundredths ("12.05").
std::string timerText(long long hundredths) {
    // The padding keeps 1205 as "12.05" and 1200 as "12.00". The caller passes no negative count,
    // whose remainder would put a second minus sign after the point.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld.%02lld", hundredths / 100, hundredths % 100);
    return buf;
}

}  // namespace

void Scenario::create() {
    // The track panel (roadT, dropMap) is built with the garage; until a scene has
    // one, leaving these unassigned is not a fault.
    if (roadT) textRoad = textOf(roadT, "roadT");
    // Both lists are in track order, because the dropdown's index is used directly as the track
    // number.
    m_DropOptionsE = {map0nameE, map1nameE, map2nameE, map3nameE, map4nameE, map5nameE};
    m_DropOptionsR = {map0nameR, map1nameR, map2nameR, map3nameR, map4nameR, map5nameR};
    connectTexts();
    // Must follow connectTexts(): the button labels are written through garText and nexText, and a
    // reference that is still empty is skipped without a report.
    changeTextButton();
    rasingOn = false;
    restoreTrackChoice();
}

void Scenario::connectTexts() {
    bestTimeText = textOf(bstTime, "bstTime");
    nowTimeText = textOf(nowTime, "nowTime");
    textFinish = textOf(txFin, "txFin");
    timeText = textOf(txt, "txt");
    textOverScreen = textOf(screenText, "screenText");
    if (panelFinish)
        panelFinish->hide();
    else
        faults_.report("panelFinish is not assigned");
    garText = textOf(gar, "gar");
    nexText = textOf(nex, "nex");
    if (!allRating) faults_.report("allRating is not assigned");
    if (!trackRating) faults_.report("trackRating is not assigned");
}

// Leaves MenuScript::numTarrain a valid track index even when no dropdown is assigned. A bad
// stored value is replaced in memory only; the preference itself is not rewritten here.
void Scenario::restoreTrackChoice() {
    int stored = prefs().getInt(prefkey::kLastTrack);
    if (!isTrackIndex(stored)) {
        // Only a track build writes this key, so another value means a damaged store.
        faults_.report("stored \"numberMap\" " + std::to_string(stored) + " is not a track; using track 0");
        stored = 0;
    }
    MenuScript::numTarrain = stored;
    if (dropMap) dropMap->setValueWithoutNotify(MenuScript::numTarrain);  // restoring is not a pick
}

// Reports a missing object and an object without a text separately, but returns an empty reference
// for both, so users of the result must test it first.
sr::Ref<sr::UiText> Scenario::textOf(const sr::Ref<sr::SceneObject>& holder, std::string_view field) {
    if (!holder) {
        faults_.report(std::string(field) + " is not assigned");
        return {};
    }
    if (sr::UiText* t = holder->get<sr::UiText>()) return t;
    faults_.report(std::string(field) + " (\"" + holder->name() + "\") carries no UI text");
    return {};
}

// The timer and the message expiry are independent: a message still times out while the run timer
// is stopped. When premSec goes false, res and the text keep the last value shown.
void Scenario::frameTick() {
    if (premSec) {
        // The full sum is kept and only its copy truncated; cutting realTime itself would lose a
        // fraction of a hundredth on each frame.
        realTime += clock().frameDuration();
        // Truncate (never round) to hundredths, in float like the run time itself,
        // so the text, the splits and the stored best all see the same value.
        float scaled = std::trunc(realTime * 100.0f);
        // At 12.0567 s this gives 1205, hence res 12.05, res2 12, res3 5 and the text "12.05". A
        // negative or NaN sum fails the comparison and counts as 0, so NaN never reaches the
        // integer cast.
        long long hundredths = scaled > 0.0f ? static_cast<long long>(scaled) : 0;
        res = static_cast<float>(hundredths) / 100.0f;
        res2 = static_cast<float>(hundredths / 100);
        res3 = static_cast<float>(hundredths % 100);
        if (timeText) timeText->text = timerText(hundredths);
    }
    if (premText) ShowTextScreen();
}

// Any k outside 0..4 gets track 5's name, so check it with isTrackIndex first, as outPutText does.
// The reference returned points into this Scenario.
const std::string& Scenario::trackName(int k, bool russian) const {
    switch (k) {
        case 0: return russian ? map0nameR : map0nameE;
        case 1: return russian ? map1nameR : map1nameE;
        case 2: return russian ? map2nameR : map2nameE;
        case 3: return russian ? map3nameR : map3nameE;
        case 4: return russian ? map4nameR : map4nameE;
        default: return russian ? map5nameR : map5nameE;
    }
}

ButtonManager* Scenario::raceSounds() {
    if (ButtonManager* b = scriptObj ? scriptObj->get<ButtonManager>() : nullptr) return b;
    faults_.report("scriptObj carries no ButtonManager for the race sounds");
    return nullptr;
}

// Looks the object up by name on each call, whereas raceSounds goes through the assigned
// scriptObj. Either may return null, so callers test the result.
ButtonManager* Scenario::scriptControls() {
    sr::SceneObject* holder = scene().find("ScriptObject");
    if (ButtonManager* b = holder ? holder->get<ButtonManager>() : nullptr) return b;
    faults_.report("no ButtonManager on \"ScriptObject\"");
    return nullptr;
}
