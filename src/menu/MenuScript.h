#pragma once
// The main menu on its own scene object: language, graphics quality, music, help
// pages, steering settings and the records table. It runs once per application
// start; "Game" and "Exit menu" go between the menu and the garage behind a fade.
#include <array>
#include <string_view>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Effects.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "state/ReportOnce.h"

class MenuScript : public sr::Component {
public:
    MenuScript();
    std::string_view componentName() const override { return "MenuScript"; }

    // Interface language: 0 English, anything else Russian (readers test for non-zero). Stored under "Lng".
    inline static int lng = 0;
    // Chosen track 0..5. Stored under "numberMap" when a track is built.
    inline static int numTarrain = 0;
    // The menu music is fading in / out.
    inline static bool soundUp = true;
    inline static bool soundDown = false;
    // Graphics quality step: 1 Low, 2 Normal, 3 High. Stored under "qual".
    inline static int quality = 0;
    // Steering mode: 0 vertical on-screen control, 1 horizontal, 2 phone tilt. Stored under "setR".
    inline static int setRul = 0;

    // --- fields, in the component's own order; (scene) = assigned by the scene ---
    sr::Ref<sr::SceneObject> scriptObj;        // (scene) carries ButtonManager and Tunning
    sr::Ref<sr::SceneObject> blackStartImage;  // (scene) the start-up fade (BlackImageStart)
    sr::Ref<sr::AudioSource> musicSource;      // creation: the audio source on panMenu
    sr::Ref<sr::SceneObject> panMenu;          // (scene) root of the menu; carries the music source; hidden while playing
    sr::ClipRef music;                         // (scene) the menu music
    float maxLevel = 0.8f;                     // music volume the fade-in reaches
    float speedMus = 0.05f;                    // fade-in, volume per second
    float speedMusDown = 0.4f;                 // fade-out, volume per second
    bool premGame = false;                     // a start-game transition is under way
    bool premExit = false;                     // an exit-to-menu transition is under way
    sr::Ref<sr::SceneObject> blackImage;       // (scene) the fade image (BlackImage)
    sr::Ref<sr::UiText> game;                  // (scene) "Game"
    sr::Ref<sr::UiText> qual;                  // (scene) the quality step's label
    sr::Ref<sr::UiText> lngText;               // (scene) "Language"
    sr::Ref<sr::UiText> quit;                  // (scene) "Quit"
    sr::Ref<sr::UiText> rating;                // (scene) "Rating"
    sr::Ref<sr::UiText> move;                  // (scene) the garage's leave button, "Here goes!"
    sr::Ref<sr::UiText> randomMap;             // (scene) the garage's "Select map"
    sr::Ref<sr::UiText> exit;                  // (scene) the garage's "Exit menu"
    sr::Ref<sr::UiText> versionText;           // (scene) "Ver 0.x.y"
    sr::Ref<sr::SceneObject> directLight;      // (scene) the scene's main directional light
    sr::Ref<sr::Light> lightGl;                // creation: the light of directLight
    sr::Ref<sr::SceneObject> menuPanel;        // (scene) the menu's buttons; shown at creation

    // Help pages.
    sr::Ref<sr::SceneObject> panelHelp;        // (scene) the help panel
    sr::Ref<sr::UiText> helpText;              // (scene) the page's text
    int pageMax = 6;
    int page = 1;                              // 1-based; kept when the panel closes
    sr::Ref<sr::SceneObject> buttonLeftGo;     // (scene) previous page
    sr::Ref<sr::SceneObject> buttonRightGo;    // (scene) next page

    // Steering settings.
    sr::Ref<sr::SceneObject> panelSetting;     // (scene) hidden at creation
    sr::Ref<sr::UiText> setting;               // (scene) "Setting"
    sr::Ref<sr::UiText> horisont;              // (scene) the horizontal mode's option
    sr::Ref<sr::UiText> vertical;              // (scene) the vertical mode's option
    sr::Ref<sr::UiText> sensor;                // (scene) the tilt mode's option
    sr::Ref<sr::UiText> allText;               // (scene) the panel's caption
    sr::Ref<sr::SceneObject> objectRul;        // (scene) the on-screen steering control
    sr::Ref<sr::UiRect> trobjectRul;           // creation: its rectangle
    sr::Ref<sr::UiCanvas> can;                 // (scene) the screen canvas
    sr::Ref<sr::UiRect> screenTr;              // creation: the canvas's rectangle
    float height = 0.0f;                       // canvas height, canvas units, at creation
    float wight = 0.0f;                        // canvas width, canvas units, at creation

    // The records table behind "Rating": one row per track, its name, best time and car.
    sr::Ref<sr::SceneObject> panelRating;      // (scene) hidden at creation
    sr::Ref<sr::UiText> ratingCaption;         // (scene) the panel's caption
    std::array<sr::Ref<sr::UiText>, 6> ratingName{};  // (scene) track k's name
    std::array<sr::Ref<sr::UiText>, 6> ratingTime{};  // (scene) its best time, or a dash
    std::array<sr::Ref<sr::UiText>, 6> ratingCar{};   // (scene) the car that set it, or empty

    void create() override;
    void frameTick() override;  // the music fades

    // Bound to the menu's controls.
    void lngButton();
    void buttonQual();
    void pressButtonGame();
    void buttonExit();
    void buttonQuit();
    // Help pages.
    void buttonHelpPress();
    void closeHelp();
    void buttonLeft();
    void buttonRight();
    // Steering settings.
    void openSet();
    void closeSet();
    void verticalSelect();
    void horisontSelect();
    void sensorSelect();
    // Records table: reads the store, writes nothing.
    void openRating();
    void closeRating();

    // Applies the current quality step: label, platform level, the light's shadows.
    void textQual();
    void showHelp();
    void colorText();

private:
    // Delayed calls "PlayGame" and "ExitGame".
    void PlayGame();
    void ExitGame();
    void setLabels();
    // Places (or, for tilt, hides) the on-screen control for the current mode.
    void placeSteering();
    void fillRating();
    void clickSound();
    void invokeOnScript(std::string_view component, std::string_view operation);
    ReportOnce faults_{*this};
};

class SharedFields;
// Registers MenuScript's shared fields, with their start values (state/SharedState.h).
void shareMenuScriptFields(SharedFields& fields);
