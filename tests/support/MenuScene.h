#pragma once
// The main menu in a small scene of its own: the driver's part of the game
// (canvas, "ScriptObject" with ButtonManager, the race controls with
// "SteeringSlider") plus Tunning, the two screen fades, a sun, and a plain menu
// screen with the game's control names, every MenuScript reference assigned.
// Creation runs on the first frame: a test fills the store first (the engine's
// in-memory SQLite store, or a file store in a folder), then calls start().
#include <memory>
#include <string>
#include <string_view>

#include "content/ui/ScreenFades.h"
#include "content/ui/TuningUi.h"
#include "content/ui/UiBuild.h"
#include "garage/Tunning.h"
#include "menu/MenuScript.h"
#include "platform/Effects.h"
#include "platform/PreferenceStore.h"
#include "support/ControlsScene.h"

namespace menutest {

using namespace content::ui;

struct MenuScene : controlstest::ControlsScene {
    sr::SceneObject& menuObject = scene.create("Menu");
    MenuScript& menu = menuObject.add<MenuScript>();
    sr::Light* sun = nullptr;
    sr::ClipRef music = controlstest::clip("menu music");

    // `store` replaces the engine's in-memory one (null keeps it).
    explicit MenuScene(std::unique_ptr<sr::PreferenceStore> store = nullptr) {
        if (store) engine.setPreferences(std::move(store));
        Tunning& tuning = script.add<Tunning>();
        tuning.allScript = &script;
        tuning.opisanie = &text(canvas, "CarDescription", kTopLeft, {400, 200}, {10, -10}, "").object();
        content::buildTuningControls(rect(canvas, "TuningArea", kCenter, content::kTuningAreaMinSize), script);

        sr::SceneObject& light = scene.create("Directional Light");
        sun = &light.add<sr::Light>();
        sun->type = sr::LightType::Directional;
        sun->shadows = sr::LightShadows::Soft;
        sun->shadowResolution = sr::ShadowResolution::High;

        const content::ScreenFades fades = content::buildScreenFades(canvas);

        // The garage's labels MenuScript names, and its way back to the menu.
        menu.move = &text(canvas, "LeaveLabel", kBottomRight, {200, 60}, {-20, 20}, "");
        menu.randomMap = &text(canvas, "SelectMapLabel", kTopRight, {200, 60}, {-20, -100}, "");
        auto exit = button(canvas, "ExitMenuButton", "ExitMenuLabel", kTopRight, {200, 80}, {-20, -180}, "", {});
        exit.button->onClick.add(sr::bindOp(&menu, &MenuScript::buttonExit));
        menu.exit = exit.label;

        // The menu screen over everything else of the canvas, taking every touch.
        sr::UiImage& screen = image(canvas, "MenuScreen", kStretch, {0, 0}, {}, {0, 0, 0, 0.4f});
        screen.object().add<sr::AudioSource>();
        sr::SceneObject& column = rect(screen.object(), "MenuPanel", kStretch, {0, 0});
        menu.game = bound(column, "GameButton", "GameLabel", {-300, 250}, &MenuScript::pressButtonGame);
        menu.lngText = bound(column, "LanguageButton", "LanguageLabel", {-300, 150}, &MenuScript::lngButton);
        menu.qual = bound(column, "QualityButton", "QualityLabel", {-300, 50}, &MenuScript::buttonQual);
        menu.setting = bound(column, "SettingButton", "SettingLabel", {-300, -50}, &MenuScript::openSet);
        menu.rating = bound(column, "RatingButton", "RatingLabel", {-300, -150}, &MenuScript::openRating);
        menu.quit = bound(column, "QuitButton", "QuitLabel", {-300, -250}, &MenuScript::buttonQuit);
        bound(column, "HelpButton", "HelpLabel", {300, -250}, &MenuScript::buttonHelpPress);
        menu.versionText = &text(column, "VersionLabel", kBottomRight, {200, 40}, {-10, 10}, "");

        sr::SceneObject& help = panel(screen.object(), "HelpPanel");
        menu.panelHelp = &help;
        menu.helpText = &text(help, "HelpText", kCenter, {700, 300}, {0, 40}, "");
        // A label's parent is its button.
        menu.buttonLeftGo = bound(help, "HelpPrevButton", "HelpPrevLabel", {-300, -180}, &MenuScript::buttonLeft)->object().parent();
        menu.buttonRightGo = bound(help, "HelpNextButton", "HelpNextLabel", {300, -180}, &MenuScript::buttonRight)->object().parent();
        bound(help, "HelpCloseButton", "HelpCloseLabel", {300, 180}, &MenuScript::closeHelp);
        help.hide();

        sr::SceneObject& setting = panel(screen.object(), "SettingPanel");
        menu.panelSetting = &setting;
        menu.allText = &text(setting, "SettingCaption", kCenter, {600, 60}, {0, 180}, "");
        menu.vertical = bound(setting, "VerticalOption", "VerticalLabel", {0, 80}, &MenuScript::verticalSelect);
        menu.horisont = bound(setting, "HorizontalOption", "HorizontalLabel", {0, -20}, &MenuScript::horisontSelect);
        menu.sensor = bound(setting, "TiltOption", "TiltLabel", {0, -120}, &MenuScript::sensorSelect);
        bound(setting, "SettingCloseButton", "SettingCloseLabel", {300, 180}, &MenuScript::closeSet);

        sr::SceneObject& records = panel(screen.object(), "RatingPanel");
        menu.panelRating = &records;
        menu.ratingCaption = &text(records, "RatingCaption", kCenter, {600, 60}, {0, 200}, "");
        for (int k = 0; k < 6; ++k) {
            const std::string n = std::to_string(k);
            const float y = 130.0f - 50.0f * static_cast<float>(k);
            const auto i = static_cast<size_t>(k);
            menu.ratingName[i] = &text(records, "RatingName" + n, kCenter, {300, 40}, {-200, y}, "");
            menu.ratingTime[i] = &text(records, "RatingTime" + n, kCenter, {150, 40}, {50, y}, "");
            menu.ratingCar[i] = &text(records, "RatingCar" + n, kCenter, {150, 40}, {220, y}, "");
        }
        bound(records, "RatingCloseButton", "RatingCloseLabel", {300, 200}, &MenuScript::closeRating);

        menu.scriptObj = &script;
        menu.blackStartImage = fades.startFade;
        menu.blackImage = fades.fade;
        menu.panMenu = &screen.object();
        menu.music = music;
        menu.directLight = &light;
        menu.menuPanel = &column;
        menu.objectRul = &named("SteeringSlider");
        menu.can = canvas.get<sr::UiCanvas>();
        fades.startFade->hide();  // the menu shows it
    }

    sr::PreferenceStore& store() { return engine.prefs(); }
    // The first frame: every creation, the menu's included.
    void start() { frame(); }

    const std::string& textOf(std::string_view name) { return widget<sr::UiText>(name).text; }
    bool shown(std::string_view name) { return named(name).shown(); }
    sr::AudioSource& musicSource() { return *named("MenuScreen").get<sr::AudioSource>(); }
    // Click sounds played on the canvas so far.
    int clicks() { return static_cast<int>(named("Canvas").get<sr::AudioSource>()->oneShots().size()); }
    sr::UiRect& steering() { return widget<sr::UiRect>("SteeringSlider"); }

private:
    // A button at `pos` from the parent's centre bound to a MenuScript operation; its label.
    sr::UiText* bound(sr::SceneObject& parent, std::string name, std::string label, sr::Vec2 pos,
                      void (MenuScript::*op)()) {
        auto b = button(parent, std::move(name), std::move(label), kCenter, {240, 80}, pos, "", {0.8f, 0.8f, 0.8f, 1});
        b.button->onClick.add(sr::bindOp(&menu, op));
        return b.label;
    }
    sr::SceneObject& panel(sr::SceneObject& parent, std::string name) {
        return image(parent, std::move(name), kCenter, {900, 500}, {}, {0.1f, 0.1f, 0.1f, 0.95f}).object();
    }
};

}  // namespace menutest
