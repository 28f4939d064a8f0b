// Scenario: a run from the Start gate through the checkpoints to the Finish gate.
#include <cmath>
#include <string>
#include <string_view>

#include "ads/googleAd.h"
#include "garage/Garage.h"
#include "menu/MenuScript.h"
#include "platform/Clock.h"
#include "platform/PreferenceStore.h"
#include "platform/WorkNotes.h"
#include "race/Scenario.h"
#include "race/Verdicts.h"
#include "state/NumberText.h"
#include "state/PrefKeys.h"
#include "vehicle/ButtonManager.h"

namespace {

constexpr Bilingual kGoMessage{"Here goes!", "Погнали!"};
constexpr Bilingual kFirstRace{"First race.", "Первый заезд"};
constexpr Bilingual kRunTime{"Check-in time: ", "Время заезда: "};
constexpr Bilingual kOldBest{"Best time (old): ", "Лучшее время (старое): "};
constexpr Bilingual kNewRecord{"Congratulations! New record: ", "Поздравляю! Новый рекорд: "};
constexpr Bilingual kBest{"Best time: ", "Лучшее время: "};

// Split difference a - b in seconds, truncated to whole hundredths. Both are
// run times already truncated to hundredths, so the difference is counted in
// hundredths: subtracting the floats and truncating again would turn a split
// one hundredth slower (1.01 against 1.00 gives 0.99999...) into "-0".
float splitDifference(float a, float b) {
    long long hundredths = std::llround(static_cast<double>(a) * 100.0) - std::llround(static_cast<double>(b) * 100.0);
    return static_cast<float>(hundredths) / 100.0f;
}

void setText(const sr::Ref<sr::UiText>& t, std::string text) {
    if (sr::UiText* p = t.get()) p->text = std::move(text);
}

}  // namespace

void Scenario::startMove() {
    // On the way back to the garage (a given-up run, or "Garage" pressed) the car
    // is about to go: no new run begins under the fade.
    if (!buttonGar) return;
    // The timer carries on from realTime, which closing the finish panel zeroes.
    premSec = true;
    runGivenUp = false;
    premText = true;
    timeStartText = clock().now();
    if (sr::UiText* t = textOverScreen.get()) t->color = sr::Color::green();
    if (ButtonManager* b = raceSounds()) b->soundBells();
    setText(textOverScreen, std::string(kGoMessage.pick(MenuScript::lng)));
    if (googleAd* ad = object().get<googleAd>())
        ad->finisgAd();
    else
        faults_.report("no googleAd beside Scenario");
}

void Scenario::point1() { checkpoint(1, bestTime1); }
void Scenario::point2() { checkpoint(2, bestTime2); }
void Scenario::point3() { checkpoint(3, bestTime3); }
void Scenario::point4() { checkpoint(4, bestTime4); }
void Scenario::point5() { checkpoint(5, bestTime5); }

void Scenario::checkpoint(int number, float& reference) {
    if (runClosed()) return;  // its frozen time would become the split reference
    premText = true;
    timeStartText = clock().now();
    const std::string prefix = "Check point " + std::to_string(number) + ": ";  // same in both languages
    ButtonManager* sounds = raceSounds();

    if (reference == 0.0f) {  // first pass since the references were cleared
        setMessage(sr::Color::white(), prefix + generalNumber(res));
        if (sounds) sounds->soundBellsOne();
        reference = res;
        return;
    }
    delayKt = splitDifference(res, reference);
    if (delayKt > 0.0f) {  // slower: the faster reference stays
        setMessage(sr::Color::red(), prefix + "+" + generalNumber(delayKt));
        if (sounds) sounds->soundBellsOne();
    } else {  // as fast or faster (within the same hundredth): this split becomes the reference
        setMessage(sr::Color::green(), prefix + "-" + generalNumber(std::fabs(delayKt)));
        if (sounds) sounds->soundBells();
        reference = res;
    }
}

void Scenario::finishMove() {
    // A given-up run that is driven on through the Finish stays given up: its
    // time stopped at the give-up and would read as a record. Until the return to
    // the garage has run, no finish stores a time or opens the panel.
    if (runClosed()) return;
    outPutText();  // sets nameSave and bestTime (the stored best b)
    premSec = false;
    const float r = res;
    if (txt) txt->hide();
    if (ButtonManager* b = raceSounds()) b->soundBlues();

    const int lng = MenuScript::lng;
    const float b = bestTime;
    std::string bestLine, runLine;
    if (b == 0.0f) {  // first finish on this track
        bestLine = kFirstRace.pick(lng);
        runLine = std::string(kRunTime.pick(lng)) + generalNumber(r);
        bestTime = r;
        storeBest(r);
    } else if (b > r) {  // a new record; an equal time is not one
        bestTime = r;
        const float previous = prefs().getFloat(nameSave);  // read before the write
        storeBest(r);
        bestLine = std::string(kOldBest.pick(lng)) + generalNumber(previous);
        runLine = std::string(kNewRecord.pick(lng)) + generalNumber(r);
    } else {
        bestLine = std::string(kBest.pick(lng)) + generalNumber(b);
        runLine = std::string(kRunTime.pick(lng)) + generalNumber(r);
    }
    setText(bestTimeText, std::move(bestLine));
    setText(nowTimeText, std::move(runLine));

    if (panelFinish) panelFinish->show();

    // Release the car: no steering, no throttle, full brake, pedals let go.
    ButtonManager::angleSlider = 0.0f;
    ButtonManager::currentLvl = 0.0f;
    ButtonManager::currentStop = 1.0f;
    if (ButtonManager* controls = scriptControls()) {
        controls->pedOn = false;
        controls->pedOnBack = false;
    }
}

void Scenario::storeBest(float r) {
    if (nameSave.empty()) return;  // no track of that number (logged by outPutText)
    sr::NotedWork note("best time stored");
    prefs().setFloat(nameSave, r);
    // The car key of the same track: the one whose place in its family matches nameSave's.
    std::string_view carKey;
    for (int k = 0; k < 6; ++k)
        if (prefkey::kBestMap.key(k) == nameSave) carKey = prefkey::kBestCar.key(k);
    const int car = Garage::numCarGame;
    if (car < 1 || car > 6) {
        faults_.report("Garage.numCarGame " + std::to_string(car) + " is no car; the best time is stored without one");
        return;
    }
    if (!carKey.empty()) prefs().setInt(carKey, car);
}

void Scenario::resetBestTime() {
    bestTime1 = 0.0f;
    bestTime2 = 0.0f;
    bestTime3 = 0.0f;
    bestTime4 = 0.0f;
    bestTime5 = 0.0f;
}
