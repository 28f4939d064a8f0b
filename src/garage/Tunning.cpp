// Tunning: creation, the panel refresh and the values it shows.
#include "garage/Tunning.h"

#include <cmath>

#include "garage/Garage.h"
#include "garage/TunningTexts.h"
#include "menu/MenuScript.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "state/NumberText.h"
#include "state/PrefKeys.h"
#include "state/StoredRange.h"
#include "vehicle/ButtonManager.h"

namespace {

// The steering exponent every start of the game begins with; it is never stored.
constexpr float kHelmStart = 1.7f;

// What the sliders can store: 0.5..5 x 10000 N/m, 1..15 x 1000 N·s/m, 0.1..0.6 m.
constexpr prefkey::ValueRange kSpringRange{5000.0f, 50000.0f};
constexpr prefkey::ValueRange kDamperRange{1000.0f, 15000.0f};
constexpr prefkey::ValueRange kTravelRange{0.1f, 0.6f};

void setRange(sr::UiSlider* s, float lo, float hi) {
    if (!s) return;
    s->minValue = lo;
    s->maxValue = hi;
}

void write(sr::UiText* t, std::string_view s) {
    if (t) t->text = std::string(s);
}

bool isCar(int k) { return k >= 1 && k <= 6; }

}  // namespace

Tunning::Tunning() {
    // Reached by name from components that do not include this header.
    defineOperation("wiewOp", [this] { wiewOp(); });
    defineOperation("getData", [this] { getData(); });
}

void Tunning::create() {
    if (helmSlider) {
        setRange(helmSlider.get(), 1.0f, 2.0f);
        helmSlider->setValueWithoutNotify(kHelmStart);
        ButtonManager::sqr = helmSlider->value();
    } else {
        faults_.report("helmSlider is not assigned; steering exponent " + generalNumber(kHelmStart));
        ButtonManager::sqr = kHelmStart;
    }
    setRange(slSpring.get(), 0.5f, 5.0f);
    setRange(slDamper.get(), 1.0f, 15.0f);
    setRange(slDist.get(), 0.1f, 0.6f);
    if (!slSpring || !slDamper || !slDist) faults_.report("slSpring/slDamper/slDist is not assigned");
    dropDown();
    if (panelHelp) panelHelp->hide();
    else faults_.report("panelHelp is not assigned");
    m_DropOptionsE = {std::string(tunningtext::kFront.en), std::string(tunningtext::kRear.en)};
    m_DropOptionsR = {std::string(tunningtext::kFront.ru), std::string(tunningtext::kRear.ru)};
    textOpisanie = opisanie ? opisanie->get<sr::UiText>() : nullptr;
    if (!textOpisanie) faults_.report("opisanie carries no UI text; no car description is shown");
}

void Tunning::dropDown() {
    if (!drop) {
        faults_.report("drop (the axle selector) is not assigned");
        return;
    }
    const int axle = drop->value();
    if (axle == 0 || axle == 1) printSpr();
}

void Tunning::wiewOp() {
    // Emptying the list leaves the front axle chosen without a change event.
    if (drop) {
        drop->options.clear();
        drop->setValueWithoutNotify(0);
    } else {
        faults_.report("drop (the axle selector) is not assigned");
    }
    const int lng = MenuScript::lng;
    write(springText.get(), tunningtext::kSpring.pick(lng));
    write(damperText.get(), tunningtext::kDamper.pick(lng));
    write(distText.get(), tunningtext::kDist.pick(lng));
    if (drop) drop->options = lng != 0 ? m_DropOptionsR : m_DropOptionsE;
    write(setText.get(), tunningtext::kTitle.pick(lng));
    write(helmText.get(), tunningtext::kHelm.pick(lng));
    write(log.get(), tunningtext::kLog.pick(lng));
    write(linear.get(), tunningtext::kLinear.pick(lng));
    if (scene().find("player")) printSpr();
    const int k = Garage::numCarGame;
    if (isCar(k)) write(textOpisanie.get(), tunningtext::kCarDescriptions[static_cast<size_t>(k - 1)].pick(lng));
}

// The shown values of car k for the chosen axle. A quantity not stored yet (or
// stored as 0, or damaged) gets its default: shown on the front axle, it is
// written for the rear too unless the rear holds a value of its own, so a car's
// first display seeds all six of its keys and a tuned rear value is never lost.
void Tunning::printSpr() {
    const int k = Garage::numCarGame;
    if (!isCar(k) || !drop) return;
    const int axle = drop->value();
    if (axle != 0 && axle != 1) return;
    const bool front = axle == 0;
    struct Row {
        Quantity q;
        const prefkey::KeyFamily& front;
        const prefkey::KeyFamily& back;
        float& shown;
    };
    const Row rows[] = {
        {Quantity::Spring, prefkey::kSpringFront, prefkey::kSpringBack, springData},
        {Quantity::Damper, prefkey::kDamperFront, prefkey::kDamperBack, damperData},
        {Quantity::Travel, prefkey::kTravelFront, prefkey::kTravelBack, distData},
    };
    for (const Row& r : rows) {
        const std::string_view key = (front ? r.front : r.back).key(k);
        if (std::optional<float> v = stored(r.q, key)) {
            r.shown = *v;
            continue;
        }
        const float d = defaultOf(r.q);
        prefs().setFloat(key, d);
        if (front && !stored(r.q, r.back.key(k))) prefs().setFloat(r.back.key(k), d);
        r.shown = d;
    }
    dataW();
    setSlider();
}

void Tunning::dataW() {
    write(valueSpr.get(), generalNumber(springData));
    write(valueDam.get(), generalNumber(damperData));
    write(valueDist.get(), generalNumber(distData));
}

// Without change events: a change event would re-derive the shown value from the
// slider, and 23456 / 10000 x 10000 truncates to 23455 in floats.
void Tunning::setSlider() {
    if (slSpring) slSpring->setValueWithoutNotify(springData / 10000.0f);
    if (slDamper) slDamper->setValueWithoutNotify(damperData / 1000.0f);
    if (slDist) slDist->setValueWithoutNotify(distData);
}

void Tunning::changeS() {
    if (!slSpring) return;
    springData = std::trunc(slSpring->value() * 10000.0f);
    write(valueSpr.get(), generalNumber(springData));
}

void Tunning::changeD() {
    if (!slDamper) return;
    damperData = std::trunc(slDamper->value() * 1000.0f);
    write(valueDam.get(), generalNumber(damperData));
}

void Tunning::changeDs() {
    if (!slDist) return;
    distData = std::trunc(slDist->value() * 10.0f) / 10.0f;
    write(valueDist.get(), generalNumber(distData));
}

float Tunning::defaultOf(Quantity q) const {
    switch (q) {
        case Quantity::Spring: return setSpring;
        case Quantity::Damper: return setDamper;
        case Quantity::Travel: return setDist;
    }
    return setSpring;
}

std::optional<float> Tunning::stored(Quantity q, std::string_view key) const {
    const sr::PreferenceStore& store = prefs();
    if (!store.hasKey(key) || store.getFloat(key) == 0.0f) return std::nullopt;
    const prefkey::ValueRange range =
        q == Quantity::Spring ? kSpringRange : (q == Quantity::Damper ? kDamperRange : kTravelRange);
    return prefkey::storedInRange(store, key, range);
}
