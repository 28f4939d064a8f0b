#include "content/GameScene.h"

#include <future>

#include "ads/googleAd.h"
#include "camera/CamMove.h"
#include "content/CameraRig.h"
#include "content/garage/GarageScene.h"
#include "content/garage/GarageUi.h"
#include "content/menu/MenuUi.h"
#include "content/ui/DriverControlsUi.h"
#include "content/ui/HouseAdvert.h"
#include "content/ui/RaceHud.h"
#include "content/ui/ScreenFades.h"
#include "content/sound/MenuMusic.h"
#include "content/sound/Sounds.h"
#include "content/tracks/Tracks.h"
#include "garage/Garage.h"
#include "garage/Tunning.h"
#include "menu/FPS.h"
#include "menu/MenuScript.h"
#include "platform/Log.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Ui.h"
#include "race/Scenario.h"
#include "vehicle/ButtonManager.h"

namespace content {

void assembleGame(sr::Engine& engine) {
    sr::Scene& s = engine.scene();
    // The menu's music takes about as long to make as the rest of the scene. The
    // game's sound workers (SoundWorkshop.h) start on it with the process, so in
    // the game it is usually made by now; without them it is made on a second
    // thread meanwhile. Either way the clip is made once per process and kept.
    std::future<sr::ClipRef> music = std::async(std::launch::async, [] { return sounds::menuMusic(); });

    // The canvas carries the interface sounds' source.
    sr::SceneObject& canvas = s.create("Canvas");
    auto& uiCanvas = canvas.add<sr::UiCanvas>();
    uiCanvas.referenceSize = {1280, 720};
    uiCanvas.matchWidthOrHeight = 0.5f;
    canvas.add<sr::UiRect>();  // the menu measures the canvas through it
    canvas.add<sr::AudioSource>();

    // "ScriptObject" carries the race, driver-controls and advert components.
    sr::SceneObject& script = s.create("ScriptObject");

    // The game camera; its drag area lies behind every other control of the canvas.
    CamMove& rig = buildCameraRig(s, script);
    buildViewDragArea(canvas, rig);

    auto& controls = script.add<ButtonManager>();
    controls.clickOn = sounds::click();
    controls.bells = sounds::bells();
    controls.bellsOne = sounds::bellOne();
    controls.blues = sounds::blues();
    sr::SceneObject& brakeNoise = s.create("BrakeSound", &script);
    brakeNoise.add<sr::AudioSource>().loop = true;
    controls.tormAudio = &brakeNoise;
    controls.tormClip = sounds::brake();
    buildDriverControls(canvas, controls, rig);  // pedals, steering, bar, dial, camera and sensitivity buttons

    auto& race = script.add<Scenario>();
    race.scriptObj = &script;
    tracks::assignTrackTemplates(race);  // the six terrains and the two gates
    buildRaceHud(canvas, race);

    // The fades over every transition (and once at start), above all else; the
    // finish panel's actions fade through it and put the camera back on its pivot.
    const ScreenFades fades = buildScreenFades(canvas);
    race.blackIm = fades.fade;
    race.cameraGame = &rig.object();

    // Suspension tuning and the steering curve; the garage's info panel builds
    // their controls (content/ui/TuningUi.h).
    script.add<Tunning>().allScript = &script;

    // The garage: its room, cars and driver, and its screen (car strip, info panel, track panel).
    Garage& garage = garage::buildGarage(canvas, script, rig, race);

    // The main menu, on its own always-shown object (hiding the menu's screen must
    // not stop its ticks), over the garage that builds itself behind it.
    sr::SceneObject& menuObject = s.create("Menu");
    auto& mainMenu = menuObject.add<MenuScript>();
    mainMenu.scriptObj = &script;
    mainMenu.blackStartImage = fades.startFade;
    mainMenu.blackImage = fades.fade;
    mainMenu.directLight = garage.dirLight;
    mainMenu.can = &uiCanvas;
    if (sr::SceneObject* steering = s.find("SteeringSlider"))
        mainMenu.objectRul = steering;
    else
        sr::contentError("Menu", "SteeringSlider", "is not in the scene; the steering modes place no control");
    menu::buildMenuUi(canvas, mainMenu);
    mainMenu.music = music.get();
    menu::bindGarageControls(s, mainMenu);
    // The garage's screen, and the sensitivity button the driver controls keep in
    // the top-right corner, stay hidden while the menu is up.
    for (const char* name : {garage::kGarageScreenName, "SensitivityButton"}) {
        auto& underMenu = menuObject.add<menu::HiddenWhileCovered>();
        underMenu.screen = s.find(name);
        underMenu.cover = mainMenu.panMenu;
    }

    script.add<googleAd>();
    writeHouseAdvert(engine.ads());

    // The smoothed frame time in the top-left corner, over everything else.
    s.create("FPS").add<FPS>();
}

}  // namespace content
