// MenuScript's three panels: the help pages, the steering settings with the
// on-screen control placed for the chosen mode, and the records table.
#include <cmath>
#include <string>

#include "menu/MenuScript.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "race/TrackCatalogue.h"
#include "state/Bilingual.h"
#include "state/NumberText.h"
#include "state/PrefKeys.h"

namespace {

constexpr Bilingual kHelpPages[] = {
    {"Try to stay on the road. Wheels have better traction on the road than on grass or ground. The wheels skid less "
     "and the car skids less.",
     "Старайтесь держаться дороги. У колес с дорогой лучше сцепление, чем с травой или землей. Колеса меньше "
     "буксуют, и машину меньше заносит."},
    {"It is better to slow down before a sharp turn, otherwise you can roll over or turn you around. Constantly "
     "pushing on the gas is not the best strategy to get to the finish line in a short time.",
     "Перед крутым поворотом лучше притормозить, иначе вы можете перевернуться или вас развернет. Постоянно давить "
     "на газ не лучшая стратегия доехать до финиша за короткое время."},
    {"The arrival time begins to count down after passing the gate with the inscription Start. To end the race, you "
     "need to pass the Finish gate.",
     "Время заезда начинает отсчитываться после проезда ворот с надписью Старт. Для окончания заезда нужно проехать "
     "ворота Финиш."},
    {"There are five checkpoints on the tracks. As you race again, you may see an improvement or deterioration in "
     "intermediate results.",
     "На трассах есть пять контрольных точек. При повторной гонке вы сможете видеть улучшение или ухудшение "
     "промежуточных результатов."},
    {"By pulling down on the white knob in the garage, you can pull down the dashboard and adjust the suspensions "
     "separately along the axles. These settings are saved for each machine separately. You don't have to change "
     "them when changing cars. You can remove the panel by swiping up on the left side of the settings panel.",
     // The two spaces before "по осям" are the game's own text.
     "Потянув вниз белую ручку в гараже, вы можете опустить панель настроек и настраивать подвески отдельно  по "
     "осям. Эти настройки сохраняются для каждой машины отдельно. Вам не придется при смене машины их изменять. "
     "Убрать панель можно проведя пальцем вверх по левой части панели настроек."},
    {"If you roll over or get stuck, try accelerating. If all else fails, then in a few seconds you will return to "
     "the garage.",
     "Если вы перевернулись или застряли, попробуйте газовать. Если ничего не получится, то через несколько секунд "
     "вы вернетесь в гараж."},
};

constexpr Bilingual kHorizontal{"Horizontal steering", "Горизонтальный руль"};
constexpr Bilingual kVertical{"Vertical steering", "Вертикальный руль"};
constexpr Bilingual kTilt{"Phone tilt", "Наклон телефона"};
constexpr Bilingual kSettingCaption{"Steering view.", "Вид рулевого управления."};

constexpr Bilingual kRatingCaption{"Best times", "Лучшее время"};
constexpr Bilingual kCarWord{"Car ", "Машина "};
constexpr std::string_view kNoTime = "\u2014";  // an em dash: no finish yet

constexpr sr::Color kOptionColor{0, 0, 0, 1};
constexpr sr::Color kChosenColor{0, 1, 0, 1};
constexpr int kOptionSize = 20;
constexpr int kChosenSize = 24;

// The horizontal control spans 5% to 40% of the canvas width, its middle 120
// above the bottom edge, as the race controls build it: the left thumb reaches
// all of it on any screen from 4:3 to 21:9.
constexpr sr::Vec2 kSpanMin{0.05f, 0.0f};
constexpr sr::Vec2 kSpanMax{0.40f, 0.0f};
constexpr sr::Vec2 kSpanPosition{0.0f, 120.0f};
constexpr float kThickness = 90.0f;  // canvas units across the control, both modes
// The vertical control: its middle 115 from the left edge at mid height, a
// quarter turn counter-clockwise (its low end at the bottom). 420 long leaves
// 150 above and below it on the 720-high reference canvas, and fits the
// flattest canvas a 21:9 screen gives.
constexpr float kUprightX = 115.0f;
constexpr float kUprightLength = 420.0f;

void paint(sr::UiText* t, sr::Color c, int size) {
    if (!t) return;
    t->color = c;
    t->fontSize = size;
}

void write(sr::UiText* t, std::string_view s) {
    if (t) t->text = std::string(s);
}

// "\"Abandoned road\"." without its full stop, which a table row does not need.
std::string rowName(int k, int lng) {
    std::string name(kTracks[static_cast<size_t>(k)].name.pick(lng));
    if (!name.empty() && name.back() == '.') name.pop_back();
    return name;
}

}  // namespace

// --- help pages ---

void MenuScript::showHelp() {
    if (page < 1 || page > 6) return;
    if (!helpText) {
        faults_.report("helpText is not assigned; no help page is shown");
        return;
    }
    helpText->text = std::string(kHelpPages[page - 1].pick(lng));
}

void MenuScript::buttonHelpPress() {
    clickSound();
    if (panelHelp) panelHelp->show();
    showHelp();
}

void MenuScript::closeHelp() {
    clickSound();
    if (panelHelp) panelHelp->hide();
}

void MenuScript::buttonLeft() {
    clickSound();
    page -= 1;
    if (page <= 1) {
        page = 1;
        if (buttonLeftGo) buttonLeftGo->hide();
    }
    showHelp();
    if (buttonRightGo) buttonRightGo->show();
}

void MenuScript::buttonRight() {
    clickSound();
    page += 1;
    if (page >= pageMax) {
        page = pageMax;
        if (buttonRightGo) buttonRightGo->hide();
    }
    showHelp();
    if (buttonLeftGo) buttonLeftGo->show();
}

// --- steering settings ---

void MenuScript::openSet() {
    clickSound();
    if (panelSetting) panelSetting->show();
    write(horisont.get(), kHorizontal.pick(lng));
    write(vertical.get(), kVertical.pick(lng));
    write(sensor.get(), kTilt.pick(lng));
    write(allText.get(), kSettingCaption.pick(lng));
    colorText();
}

void MenuScript::closeSet() {
    clickSound();
    if (panelSetting) panelSetting->hide();
}

void MenuScript::verticalSelect() {
    clickSound();
    setRul = 0;
    colorText();
    prefs().setInt(prefkey::kSteeringMode, setRul);
}

void MenuScript::horisontSelect() {
    clickSound();
    setRul = 1;
    colorText();
    prefs().setInt(prefkey::kSteeringMode, setRul);
}

void MenuScript::sensorSelect() {
    clickSound();
    setRul = 2;
    colorText();
    prefs().setInt(prefkey::kSteeringMode, setRul);
}

// Highlights the chosen mode and places the control for it. Neither on-screen
// mode shows the control: the garage shows it when a race begins.
void MenuScript::colorText() {
    paint(horisont.get(), kOptionColor, kOptionSize);
    paint(vertical.get(), kOptionColor, kOptionSize);
    paint(sensor.get(), kOptionColor, kOptionSize);
    switch (setRul) {
        case 2: paint(sensor.get(), kChosenColor, kChosenSize); break;
        case 1: paint(horisont.get(), kChosenColor, kChosenSize); break;
        case 0: paint(vertical.get(), kChosenColor, kChosenSize); break;
        default: return;
    }
    placeSteering();
}

void MenuScript::placeSteering() {
    sr::UiRect* r = trobjectRul.get();
    switch (setRul) {
        case 2:
            if (objectRul) objectRul->hide();
            return;
        case 1:
            if (!r) return;
            r->anchorMin = kSpanMin;
            r->anchorMax = kSpanMax;
            r->pivot = {0.5f, 0.5f};
            r->anchoredPosition = kSpanPosition;
            r->sizeDelta = {0.0f, kThickness};
            r->rotation = 0.0f;
            return;
        case 0:
            if (!r) return;
            r->anchorMin = {0.0f, 0.5f};
            r->anchorMax = {0.0f, 0.5f};
            r->pivot = {0.5f, 0.5f};
            r->anchoredPosition = {kUprightX, 0.0f};
            r->sizeDelta = {kUprightLength, kThickness};
            r->rotation = 90.0f;
            return;
        default:
            return;
    }
}

// --- records table ---

void MenuScript::openRating() {
    clickSound();
    if (panelRating)
        panelRating->show();
    else
        faults_.report("panelRating is not assigned; the records table cannot open");
    fillRating();
}

void MenuScript::closeRating() {
    clickSound();
    if (panelRating) panelRating->hide();
}

// One row per track: its name, its best time as the finish panel writes it (a
// dash before the first finish) and the car that set it (nothing for a store
// from before the car was kept). Damaged values read as absent, logged once.
void MenuScript::fillRating() {
    const sr::PreferenceStore& store = prefs();
    write(ratingCaption.get(), kRatingCaption.pick(lng));
    for (int k = 0; k < kTrackCount; ++k) {
        const auto i = static_cast<size_t>(k);
        write(ratingName[i].get(), rowName(k, lng));

        const std::string_view timeKey = prefkey::kBestMap.key(k);
        const float best = store.getFloat(timeKey);
        const bool finished = std::isfinite(best) && best > 0.0f;
        if (!finished && best != 0.0f)
            faults_.report("stored best time \"" + std::string(timeKey) + "\" = " + generalNumber(best) +
                           " is no time; the table shows a dash");
        write(ratingTime[i].get(), finished ? generalNumber(best) : std::string(kNoTime));

        std::string car;
        const std::string_view carKey = prefkey::kBestCar.key(k);
        if (finished && store.hasKey(carKey)) {
            const int n = store.getInt(carKey);
            if (n >= 1 && n <= 6)
                car = std::string(kCarWord.pick(lng)) + std::to_string(n);
            else
                faults_.report("stored car \"" + std::string(carKey) + "\" = " + std::to_string(n) +
                               " is not one of the six; the table names no car");
        }
        write(ratingCar[i].get(), car);
    }
}
