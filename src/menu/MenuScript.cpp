// MenuScript: creation (the stored settings or the first-run path), language,
// quality, the music's fades and the two transitions between menu and garage.
// The help pages, the steering settings and the records table are in
// MenuScriptPanels.cpp.
#include "menu/MenuScript.h"

#include <cmath>
#include <string>

#include "menu/BlackImage.h"
#include "menu/QualityStep.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "state/Bilingual.h"
#include "state/PrefKeys.h"
#include "state/SharedField.h"
#include "state/StoredRange.h"
#include "vehicle/ButtonManager.h"

void shareMenuScriptFields(SharedFields& fields) {
    fields.add("MenuScript.lng", MenuScript::lng, 0);
    fields.add("MenuScript.numTarrain", MenuScript::numTarrain, 0);
    fields.add("MenuScript.soundUp", MenuScript::soundUp, true);
    fields.add("MenuScript.soundDown", MenuScript::soundDown, false);
    fields.add("MenuScript.quality", MenuScript::quality, 0);
    fields.add("MenuScript.setRul", MenuScript::setRul, 0);
}

namespace {

// Both transitions change the scene under the black: the fade from clear reaches
// 0.95 opacity about 3.7 s after it starts (menu/BlackImage.h).
constexpr float kTransitionDelay = 3.7f;
constexpr int kTiltMode = 2;

constexpr Bilingual kGame{"Game", "Игра"};
constexpr Bilingual kLanguage{"Language", "Язык"};
constexpr Bilingual kQuit{"Quit", "Выход"};
constexpr Bilingual kMove{"Here goes!", "Погнали!"};
constexpr Bilingual kExit{"Exit menu", "Выход в меню"};
constexpr Bilingual kRandomMap{"Select map", "Выбор карты"};
constexpr Bilingual kRating{"Rating", "Рейтинг"};
constexpr Bilingual kSetting{"Setting", "Настройка"};

// Labels of quality steps 1, 2, 3.
constexpr Bilingual kQualityLabels[] = {
    {"Low q", "Низкое кач"},
    {"Normal q", "Нормальное кач"},
    {"High q", "Высокое кач"},
};

void write(sr::UiText* t, std::string_view s) {
    if (t) t->text = std::string(s);
}

}  // namespace

MenuScript::MenuScript() {
    defineOperation("PlayGame", [this] { PlayGame(); });
    defineOperation("ExitGame", [this] { ExitGame(); });
}

void MenuScript::create() {
    // The canvas's size in canvas units, read once. The steering control is
    // placed by anchors on the canvas's edges, so it follows a later resize.
    if (sr::UiCanvas* canvas = can.get()) {
        screenTr = canvas->object().get<sr::UiRect>();  // a canvas may carry none; its size is its own
        const sr::Vec2 size = canvas->size();
        height = size.y;
        wight = size.x;
    } else {
        faults_.report("can (the screen canvas) is not assigned; its size reads 0x0");
    }
    ButtonManager::perception = 1.0f;
    if (panelSetting) panelSetting->hide();
    if (panelRating) panelRating->hide();

    if (objectRul) {
        trobjectRul = objectRul->get<sr::UiRect>();
        if (!trobjectRul) faults_.report(objectRul->name(), "the steering control has no UI rectangle; it is not placed");
    } else {
        faults_.report("objectRul (the on-screen steering control) is not assigned");
    }
    if (directLight) {
        lightGl = directLight->get<sr::Light>();
        if (!lightGl) faults_.report(directLight->name(), "directLight carries no light");
    }

    if (blackStartImage) blackStartImage->show();
    if (menuPanel) menuPanel->show();

    if (sr::AudioSource* source = panMenu ? panMenu->get<sr::AudioSource>() : nullptr) {
        musicSource = source;
        source->clip = music;
        source->loop = true;
        source->volume = 0.0f;
        source->play();
        if (!music) faults_.report("no music clip assigned; the menu is silent");
    } else {
        faults_.report("panMenu carries no audio source for the music");
    }

    if (buttonLeftGo) buttonLeftGo->hide();

    sr::PreferenceStore& store = prefs();
    if (store.hasKey(prefkey::kLanguage)) {
        // A returning player: everything as they left it. Damaged values fall back
        // to a sane setting and are left in the store, with one line each.
        int mode = store.getInt(prefkey::kSteeringMode);
        if (mode < 0 || mode > kTiltMode) {
            sr::logLine("MenuScript: stored steering mode \"setR\" = " + std::to_string(mode) +
                        " is not 0, 1 or 2; steering with the vertical control");
            mode = 0;
        }
        setRul = mode;

        // An absent or zero "perc" is a sensitivity never chosen: 1.0, stored below.
        const float stored = store.getFloat(prefkey::kSensitivity);
        if (stored == 0.0f)
            ButtonManager::perception = 0.0f;
        else
            ButtonManager::perception =
                prefkey::storedInRange(store, prefkey::kSensitivity, prefkey::kSensitivityRange, 1.0f);

        const int language = store.getInt(prefkey::kLanguage);
        if (language != 0 && language != 1)
            sr::logLine("MenuScript: stored language \"Lng\" = " + std::to_string(language) +
                        " is not 0 or 1; reading it as Russian");
        lng = language != 0 ? 1 : 0;
        setLabels();

        quality = storedQualityStep(store);
    } else {
        // The very first launch greets the player with the first help page.
        if (panelHelp) panelHelp->show();
        lng = 0;
        showHelp();
        setLabels();
        store.setInt(prefkey::kLanguage, 0);
        quality = 1;
        store.setInt(prefkey::kQuality, 1);
    }
    textQual();

    if (versionText)
        versionText->text = "Ver " + app().version();

    if (ButtonManager::perception == 0.0f) {
        ButtonManager::perception = 1.0f;
        store.setFloat(prefkey::kSensitivity, 1.0f);
    }

    // The control as the chosen mode has it from the first race on, not only
    // once the settings panel has been opened in this launch.
    placeSteering();
}

void MenuScript::frameTick() {
    sr::AudioSource* source = musicSource.get();
    if (!source) return;
    const float dt = clock().frameDuration();
    if (soundUp) {
        if (source->volume < maxLevel) {
            source->volume += speedMus * dt;
        } else {
            soundUp = false;
            source->volume = maxLevel;
        }
    }
    if (soundDown) {
        if (source->volume > 0.01f) {
            source->volume -= speedMusDown * dt;
        } else {
            soundDown = false;
            source->volume = 0.0f;
        }
    }
}

void MenuScript::setLabels() {
    write(game.get(), kGame.pick(lng));
    write(lngText.get(), kLanguage.pick(lng));
    write(quit.get(), kQuit.pick(lng));
    write(move.get(), kMove.pick(lng));
    write(exit.get(), kExit.pick(lng));
    write(randomMap.get(), kRandomMap.pick(lng));
    write(rating.get(), kRating.pick(lng));
    write(setting.get(), kSetting.pick(lng));
}

// The same in either language: the platform level and the directional lights'
// shadows, now and for the suns built later (menu/QualityStep.h).
void MenuScript::textQual() {
    if (!applyQualityStep(engine(), quality)) return;
    write(qual.get(), kQualityLabels[quality - 1].pick(lng));
}

void MenuScript::lngButton() {
    clickSound();
    lng = lng != 0 ? 0 : 1;
    prefs().setInt(prefkey::kLanguage, lng);
    setLabels();
    textQual();
}

void MenuScript::buttonQual() {
    clickSound();
    quality += 1;
    if (quality > 3 || quality < 1) quality = 1;
    prefs().setInt(prefkey::kQuality, quality);
    textQual();
}

void MenuScript::pressButtonGame() {
    clickSound();
    if (premGame) return;
    soundDown = true;
    soundUp = false;
    BlackImage::black = false;
    if (blackImage)
        blackImage->show();
    else
        faults_.report("blackImage is not assigned; the garage appears without a fade");
    premGame = true;
    premExit = false;
    showHelp();
    callLater("PlayGame", kTransitionDelay);
}

void MenuScript::PlayGame() {
    invokeOnScript("Tunning", "wiewOp");
    if (panMenu) panMenu->hide();
}

void MenuScript::buttonExit() {
    clickSound();
    if (premExit) return;
    premGame = false;
    premExit = true;
    BlackImage::black = false;
    if (ButtonManager* b = scriptObj ? scriptObj->get<ButtonManager>() : nullptr) b->setClose();
    if (blackImage)
        blackImage->show();
    else
        faults_.report("blackImage is not assigned; the menu appears without a fade");
    callLater("ExitGame", kTransitionDelay);
}

void MenuScript::ExitGame() {
    if (panMenu) panMenu->show();
}

// At once, as a phone game closes: no click, no fade.
void MenuScript::buttonQuit() { app().quit(); }

void MenuScript::clickSound() {
    if (ButtonManager* b = scriptObj ? scriptObj->get<ButtonManager>() : nullptr)
        b->clickSound();
    else
        faults_.report("scriptObj carries no ButtonManager; no click sound");
}

void MenuScript::invokeOnScript(std::string_view component, std::string_view operation) {
    if (const sr::SceneObject* holder = scriptObj.get(); holder && holder->invokeOn(component, operation)) return;
    faults_.report("scriptObj carries no " + std::string(component) + " with " + std::string(operation));
}
