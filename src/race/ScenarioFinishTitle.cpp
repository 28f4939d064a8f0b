// Scenario: the finish panel's title, verdict, labels and the track's stored best.
#include <cmath>
#include <string>

#include "menu/MenuScript.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "race/Scenario.h"
#include "race/Verdicts.h"
#include "state/PrefKeys.h"

namespace {

void setText(const sr::Ref<sr::UiText>& t, std::string_view text) {
    if (sr::UiText* p = t.get()) p->text = std::string(text);
}

}  // namespace

void Scenario::outPutText() {
    changeTextButton();
    randomTextFinR();
    const int k = MenuScript::numTarrain;
    const bool russian = MenuScript::lng != 0;
    if (!isTrackIndex(k)) {
        // No track of that number: the verdict alone, and no best time to read or write.
        faults_.report("numTarrain " + std::to_string(k) + " is not a track; the finish is not stored");
        setText(textFinish, finText);
        nameSave.clear();
        bestTime = 0.0f;
        return;
    }
    setText(textFinish, finText + std::string(kTitleSeparator.pick(MenuScript::lng)) + trackName(k, russian));
    nameSave = std::string(prefkey::kBestMap.key(k));
    bestTime = prefs().getFloat(nameSave);
    if (!std::isfinite(bestTime) || bestTime < 0.0f) {
        // A damaged value would block every record on this track; treat it as no best time.
        faults_.report("stored \"" + nameSave + "\" is not a time; counting the track as never finished");
        bestTime = 0.0f;
    }
}

void Scenario::randomTextFinR() {
    const int v = random().range(0, static_cast<int>(kVerdicts.size()));  // 0..9, all equally likely
    finText = std::string(kVerdicts[static_cast<std::size_t>(v)].pick(MenuScript::lng));
}

void Scenario::changeTextButton() {
    const int lng = MenuScript::lng;
    setText(garText, kGarageLabel.pick(lng));
    setText(nexText, kAgainLabel.pick(lng));
    setText(allRating, kOverallRating.pick(lng));
    setText(trackRating, kTrackRating.pick(lng));
}
