#pragma once
// The race and track component on "ScriptObject": the run timer, checkpoint
// splits, best times, the finish panel with its verdict, the screen message and
// the race display switches, track building and the track panel's names, the
// finish panel's two actions and the crash path.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Terrain.h"
#include "platform/Ui.h"
#include "race/TrackCatalogue.h"
#include "state/ReportOnce.h"

class ButtonManager;

class Scenario : public sr::Component {
public:
    std::string_view componentName() const override { return "Scenario"; }

    // --- shared race state (one copy for the whole game) ---
    inline static float resist = 0.0f;       // grip offset of the current track
    inline static sr::Color plColor{};       // skid-emitter colour of the current track
    inline static float realTime = 0.0f;     // s, summed frame durations of the current run
    inline static bool premSec = false;      // the run timer is running
    inline static float res = 0.0f;          // s, realTime truncated to hundredths: shown, compared, stored
    inline static float timeStartText = 0.0f;  // game-clock s at which the screen message was shown
    inline static bool premText = false;     // a screen message is live and will expire
    inline static std::string message;       // text of the next warning message
    inline static bool rasingOn = false;     // Start passed, Finish not yet
    inline static std::shared_ptr<const sr::AlphaMap> alphas;  // texture weights of the last built track; outlives it
    inline static sr::Vec3 pos{};            // surface-sampling work value
    inline static int numTexturResist = 0;   // texture layer whose weight adds grip
    inline static int xP = 0;                // weight-map row under the car
    inline static int zP = 0;                // weight-map column under the car

    // --- scene-assigned references ---
    sr::Ref<sr::SceneObject> scriptObj;    // carries the ButtonManager that plays the race sounds
    sr::Ref<sr::SceneObject> bstTime;      // finish panel: best-time line
    sr::Ref<sr::SceneObject> nowTime;      // finish panel: run-time line
    sr::Ref<sr::SceneObject> txt;          // running timer text
    sr::Ref<sr::SceneObject> screenText;   // screen message in the middle of the screen
    sr::Ref<sr::SceneObject> panelFinish;  // the finish panel
    sr::Ref<sr::UiText> allRating;         // finish panel caption
    sr::Ref<sr::UiText> trackRating;       // finish panel caption
    sr::Ref<sr::SceneObject> txFin;        // finish title
    sr::Ref<sr::SceneObject> gar;          // label of the "Garage" button
    sr::Ref<sr::SceneObject> nex;          // label of the "Again" button
    sr::Ref<sr::UiDropdown> dropMap;       // track dropdown of the garage's track panel
    sr::Ref<sr::SceneObject> roadT;        // track description on the track panel
    sr::Ref<sr::SceneObject> cameraGame;   // the game camera, carrying the camera rig
    sr::Ref<sr::SceneObject> blackIm;      // the full-screen fade image (BlackImage)

    // Track templates. The gates carry the "Start" and "Finish" trigger volumes;
    // each terrain's root carries the terrain component and the tag "Terrain",
    // with the checkpoints "Point1".."Point5" inside it.
    sr::Template startGate;
    sr::Template finishGate;
    sr::Template map0, map1, map2, map3, map4, map5;
    // Starts making track k's content ahead of its build (off the game's thread),
    // so that the build only places it; unset, a build makes what it needs itself.
    std::function<void(int k)> prepareTrack;

    float timeLiveText = 3.5f;  // s a screen message stays up

    // Split references of checkpoints 1..5 (s; 0 = none): the best time seen at
    // each since the last clearing. Never stored; the track choice clears them.
    float bestTime1 = 0.0f;
    float bestTime2 = 0.0f;
    float bestTime3 = 0.0f;
    float bestTime4 = 0.0f;
    float bestTime5 = 0.0f;

    // The finish panel's actions are available; each is false from its press
    // until its delayed half has run.
    bool buttonGar = true;   // "Garage"
    bool buttonNext = true;  // "Again"

    Scenario();
    void create() override;
    void frameTick() override;

    // Trigger dispatch of the player car.
    void startMove();
    void point1();
    void point2();
    void point3();
    void point4();
    void point5();
    void finishMove();
    // Clears the five split references (not the stored best times).
    void resetBestTime();

    // Finish title, verdict and labels.
    void outPutText();
    void randomTextFinR();
    void changeTextButton();

    // Builds track MenuScript::numTarrain: terrain and gates, its grip and trail
    // colour, its weight map, the player's skid colour, and records the
    // choice under "numberMap". The caller has removed the previous track.
    void createTerrain();
    // The chosen track's content starts being made while the player is in the
    // garage: by the time the garage is left (5 s behind a fade) it is ready.
    void prepareChosenTrack();
    // Track panel: the dropdown in the current language with the chosen track
    // selected, then its description.
    void lingNameMap();
    void nameRoad();

    // Screen message and race display.
    void ShowTextScreen();  // expires the screen message
    void textWiev();        // message in red
    void gh();              // message in white
    void onSec();           // shows and resets the race display
    void offSec();          // hides it

    // Surface sampling: maps Scenario::pos (the car's world x, 0, z) to the
    // weight-map cell xP (row, along z), zP (column, along x).
    void controlTextur();
    // A crash or turnover gave the car up: stop the run and go back to the garage.
    void crashTurnCar();
    // The finish panel's "Again": a fresh copy of the same car for another run on
    // this track; 3 s later (behind the fade) the panel closes and the timer resets.
    void butonNext();
    // The finish panel's "Garage", also the way out of a given-up run: 3 s later
    // (behind the fade) car and track are gone and the garage is built again.
    void buttonGarage();
    // Takes a placed terrain that is not one of the six tracks (a test course) as
    // the surface the car samples: its grip offset, skid-trail colour and grip layer
    // 2, as a track build sets them, without recording a track choice.
    void useTerrain(sr::Terrain* terrain, float gripOffset, sr::Color trailColor);

private:
    friend struct ScenarioSurfaceProbe;  // tests place a terrain without building a track

    // Reads the placed terrain (thisTerrain): size, corner, weight-map size, and its weights (shared, not copied).
    void terrainDataTextur();
    // Delayed halves of "Again" and "Garage" ("closePanelFin", "closePanelFin2").
    void closePanelFin();
    void closePanelFin2();
    // Starts a screen fade (the fade protocol's first two steps).
    void startFade();
    // Sets the steering slider of "ScriptObject"'s driver controls to its centre.
    void centreSteering();
    // Runs the named operation of the garage component on "ScriptObject", or logs
    // (once per name) that there is none to run it and returns false.
    bool garageDoes(std::string_view operation);
    // No run may start, split or finish: the watch gave this one up, or the game
    // is on its way back to the garage.
    bool runClosed() const { return runGivenUp || !buttonGar; }

    std::shared_ptr<sr::TerrainData> terrainData;  // data of the placed terrain
    sr::Ref<sr::Terrain> thisTerrain;              // terrain component of the track instance
    sr::Vec3 size{};                               // m, terrain extent along x, y, z
    sr::Vec3 tPos{};                               // world position of the terrain's corner
    int width = 0;                                 // weight-map cells along its width
    int height = 0;                                // weight-map cells along its height

    void checkpoint(int number, float& reference);
    void connectTexts();
    void restoreTrackChoice();
    sr::Ref<sr::UiText> textOf(const sr::Ref<sr::SceneObject>& holder, std::string_view field);
    void setMessage(sr::Color color, std::string_view text);
    // Name text of track k (0..5) in the given language.
    const std::string& trackName(int k, bool russian) const;
    // The catalogue entry of track k (0..5).
    struct TrackFields {
        const sr::Template& map;
        sr::Vec3 posTer, sGatePos, sGateRot, fGatePos, fGateRot;
        sr::Color color;
        float kResist;
    };
    TrackFields trackFields(int k) const;
    // A copy of `gate` under mp at `localPos`, turned to `worldEuler`.
    void placeGate(const sr::Template& gate, sr::Vec3 localPos, sr::Vec3 worldEuler);
    // Writes r under nameSave and, beside it, the car that set it
    // (Garage::numCarGame; a number outside 1..6 is logged and stores the time alone).
    void storeBest(float r);
    // The ButtonManager of scriptObj (sounds), or null after one logged line.
    ButtonManager* raceSounds();
    // The ButtonManager of the object named "ScriptObject" (pedal flags).
    ButtonManager* scriptControls();

    std::string nameSave;  // preference key of the current track's best time
    // The car's watch gave this run up: it can no longer finish, so its frozen
    // time never becomes a best. The next start clears it.
    bool runGivenUp = false;
    sr::Ref<sr::UiText> bestTimeText;
    sr::Ref<sr::UiText> nowTimeText;
    sr::Ref<sr::UiText> timeText;
    float res2 = 0.0f;      // whole seconds of res
    float res3 = 0.0f;      // hundredths of res, 0..99
    float bestTime = 0.0f;  // stored best of the current track read at the finish; 0 = none
    float delayKt = 0.0f;   // s, last split difference, whole hundredths (positive: slower)
    sr::Ref<sr::UiText> textOverScreen;
    std::string finText;    // the verdict drawn for this finish
    sr::Ref<sr::UiText> textFinish;
    sr::Ref<sr::UiText> garText;
    sr::Ref<sr::UiText> nexText;
    std::vector<std::string> m_DropOptionsE;
    std::vector<std::string> m_DropOptionsR;
    sr::Ref<sr::UiText> textRoad;

    // The track catalogue, track by track, from kTracks (never changed). Gate
    // positions are offsets from the terrain's origin; rotations are Euler
    // degrees (0, angle, 0). Name texts are as the track list and the finish title show them.
    sr::Ref<sr::SceneObject> mp;  // the last placed track instance; may be gone
    sr::Vec3 posTer0{kTracks[0].terrainPos}, sGatePos0{kTracks[0].startGatePos}, sGateRot0{0, kTracks[0].startGateAngle, 0};
    sr::Vec3 fGatePos0{kTracks[0].finishGatePos}, fGateRot0{0, kTracks[0].finishGateAngle, 0};
    std::string map0nameR{kTracks[0].name.ru}, map0nameE{kTracks[0].name.en};
    sr::Color color0{kTracks[0].trailColor};
    float kResist = 0.0f;  // track 0 keeps the neutral default
    sr::Vec3 posTer1{kTracks[1].terrainPos}, sGatePos1{kTracks[1].startGatePos}, sGateRot1{0, kTracks[1].startGateAngle, 0};
    sr::Vec3 fGatePos1{kTracks[1].finishGatePos}, fGateRot1{0, kTracks[1].finishGateAngle, 0};
    std::string map1nameR{kTracks[1].name.ru}, map1nameE{kTracks[1].name.en};
    sr::Color color1{kTracks[1].trailColor};
    float kResist1{kTracks[1].gripOffset};
    sr::Vec3 posTer2{kTracks[2].terrainPos}, sGatePos2{kTracks[2].startGatePos}, sGateRot2{0, kTracks[2].startGateAngle, 0};
    sr::Vec3 fGatePos2{kTracks[2].finishGatePos}, fGateRot2{0, kTracks[2].finishGateAngle, 0};
    std::string map2nameR{kTracks[2].name.ru}, map2nameE{kTracks[2].name.en};
    sr::Color color2{kTracks[2].trailColor};
    float kResist2{kTracks[2].gripOffset};
    sr::Vec3 posTer3{kTracks[3].terrainPos}, sGatePos3{kTracks[3].startGatePos}, sGateRot3{0, kTracks[3].startGateAngle, 0};
    sr::Vec3 fGatePos3{kTracks[3].finishGatePos}, fGateRot3{0, kTracks[3].finishGateAngle, 0};
    std::string map3nameR{kTracks[3].name.ru}, map3nameE{kTracks[3].name.en};
    sr::Color color3{kTracks[3].trailColor};
    float kResist3{kTracks[3].gripOffset};
    sr::Vec3 posTer4{kTracks[4].terrainPos}, sGatePos4{kTracks[4].startGatePos}, sGateRot4{0, kTracks[4].startGateAngle, 0};
    sr::Vec3 fGatePos4{kTracks[4].finishGatePos}, fGateRot4{0, kTracks[4].finishGateAngle, 0};
    std::string map4nameR{kTracks[4].name.ru}, map4nameE{kTracks[4].name.en};
    sr::Color color4{kTracks[4].trailColor};
    float kResist4{kTracks[4].gripOffset};
    sr::Vec3 posTer5{kTracks[5].terrainPos}, sGatePos5{kTracks[5].startGatePos}, sGateRot5{0, kTracks[5].startGateAngle, 0};
    sr::Vec3 fGatePos5{kTracks[5].finishGatePos}, fGateRot5{0, kTracks[5].finishGateAngle, 0};
    std::string map5nameR{kTracks[5].name.ru}, map5nameE{kTracks[5].name.en};
    sr::Color color5{kTracks[5].trailColor};
    float kResist5{kTracks[5].gripOffset};

    ReportOnce faults_{*this};
};

class SharedFields;
// Registers Scenario's shared fields, with their start values (state/SharedState.h).
void shareScenarioFields(SharedFields& fields);
