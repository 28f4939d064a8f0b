#pragma once
// The garage on "ScriptObject": the room built at run time around the chosen car,
// the six car buttons and their strip, the sliding info panel, the leave button
// that starts a run, and the track panel. The room is never kept: it is built on
// every entry and destroyed when a run begins.
#include <array>
#include <string_view>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "state/ReportOnce.h"

class ButtonManager;
class Scenario;

class Garage : public sr::Component {
public:
    Garage();
    std::string_view componentName() const override { return "Garage"; }

    // Chosen car, 1..6.
    inline static int numCarGame = 0;
    // The garage camera pose was saved in CamMove::posCam/rotCam and is to be restored once.
    inline static bool btn = false;
    // The current car has finished its set-up; the car buttons do nothing until then.
    inline static bool premCreate = false;

    // --- fields, in the component's own order; (scene) = assigned by the scene ---
    sr::Ref<sr::SceneObject> randomMapPanel;  // (scene) the track panel; hidden at creation
    sr::Ref<sr::UiDropdown> mapRandom;        // (scene) the track dropdown on it
    bool premRM = false;                      // closing of the track panel pending
    bool premRmap = false;                    // opening of the track panel pending
    sr::Ref<sr::SceneObject> blackIm;         // (scene) the full-screen fade image
    sr::Ref<sr::SceneObject> panelInfo;       // (scene) the info panel that slides by touch
    sr::Ref<sr::UiRect> panelInfoTr;          // creation: the rectangle of panelInfo
    float upPanel = 315.0f;                   // upper limit of the info panel's local y, UI units
    float downPanel = -282.0f;                // lower limit, UI units
    float posYOld = 0.0f;                     // pointer y of the previous touch on the info panel, screen pixels
    bool statePanel = false;                  // info panel direction: false rises, true descends
    float SpeedSpeedPanel = 600.0f;           // info panel slide speed, UI units per second
    sr::Template bottomGo;                    // (scene) floor tile
    sr::Template wallGo;                      // (scene) wall
    sr::Template lightGo;                     // (scene) ceiling lamp
    sr::Ref<sr::SceneObject> dirLight;        // (scene) the sun: hidden in the garage, shown in a run
    sr::Template door;                        // (scene) garage door
    sr::Ref<sr::SceneObject> cam;             // (scene) the camera whose local pose search saves
    sr::Ref<sr::SceneObject> panelPedal;      // (scene) race control: pedals
    sr::Ref<sr::SceneObject> speedPanel;      // (scene) race control: speed dial
    sr::Ref<sr::SceneObject> rotatePanel;     // (scene) race control: on-screen steering
    sr::Ref<sr::SceneObject> buttonCam;       // (scene) race control: camera-mode button
    sr::Ref<sr::SceneObject> panelSelect;     // (scene) the car-choice panel
    sr::Ref<sr::SceneObject> buttonMove;      // (scene) garage control shown only in the garage
    bool premBM = false;                      // start of a run pending
    std::array<sr::Vec3, 4> LightGar{};       // lamp positions, m
    std::array<sr::Vec3, 4> wallTransform{};  // wall positions, m
    std::array<sr::Vec3, 4> wallRotate{};     // wall Euler angles, degrees
    float xStart = 0.0f;                      // floor-tile cursor x, m
    float zStart = 0.0f;                      // floor-tile cursor z, m
    sr::Template instr;                       // (scene) prop 1: tool board
    sr::Template bal;                         // (scene) prop 2: gas bottle
    sr::Template stanok;                      // (scene) prop 4: machine tool
    sr::Template tual;                        // (scene) prop 5: toilet
    sr::Template bal2;                        // (scene) prop 3: second gas bottle
    sr::Ref<sr::SceneObject> instrGo;         // the copies in the current garage
    sr::Ref<sr::SceneObject> balGo;
    sr::Ref<sr::SceneObject> stanokGo;
    sr::Ref<sr::SceneObject> tualGo;
    sr::Ref<sr::SceneObject> balGo2;
    sr::Template table;                       // (scene) prop 6: table
    sr::Template rub;                         // (scene) prop 7: switchboard
    sr::Ref<sr::SceneObject> tableGo;
    sr::Ref<sr::SceneObject> rubGo;
    sr::Template car1, car2, car3, car4, car5, car6;  // (scene) the six cars
    sr::Template man;                         // (scene) the driver figure
    sr::Ref<sr::SceneObject> scriptObj;       // (scene) carries Scenario, Tunning, ButtonManager
    sr::Ref<sr::SceneObject> cameraAll;       // (scene) carries CamMove
    sr::Ref<sr::UiButton> ButtonCloseGarage;  // (scene) the leave button
    sr::Ref<sr::SceneObject> textMove;        // (scene) shown at creation and whenever a car is placed
    sr::Ref<sr::SceneObject> selectCar;       // (scene) the car strip
    sr::Ref<sr::UiRect> selectCarTr;          // creation: the rectangle of selectCar
    float posX = 0.0f;                        // pointer x of the current strip drag event, screen pixels
    float posXold = 0.0f;                     // pointer x of the previous one
    sr::Ref<sr::UiImage> im1, im2, im3, im4, im5, im6;  // creation: the images of b1..b6
    sr::Ref<sr::SceneObject> b1, b2, b3, b4, b5, b6;    // (scene) the six car buttons
    sr::Color colSelect{180 / 255.0f, 243 / 255.0f, 192 / 255.0f, 1.0f};  // the chosen car's button
    sr::Color colWhite = sr::Color::white();                               // the other buttons

    // Latest pointer position (screen pixels, y up) of a drag on the car strip or
    // the info panel; the scene's drag handlers write it before each call.
    sr::Vec2 dragPointer{};

    void create() override;
    void frameTick() override;  // slides the info panel

    // Building (the room, the car, garage mode, the driver).
    void createGarage();
    void createCarGarage();
    void offPanel();
    void search();
    void createDriver();

    // Car choice: destroy the car and drop car k; nothing until the last car is set up.
    void select1();
    void select2();
    void select3();
    void select4();
    void select5();
    void select6();
    void dragCar();     // one drag event on the car strip, at dragPointer.x
    void touchPanel();  // one drag event on the info panel, at dragPointer.y
    void closeGarage();  // the leave button: a fade, then the run 5 s later

    // The track panel, each way behind a fade and 5 s.
    void pressRandomMap();
    void dropMap();
    void closeRandomMap();

    // The scene's pointer hooks: a finger went down on the info panel (it
    // counts as a touch that has not moved) / moved on it / dragged the strip.
    void panelPressed(const sr::PointerEvent& e);
    void panelDragged(const sr::PointerEvent& e);
    void stripDragged(const sr::PointerEvent& e);

private:
    void whiteButton();
    // Delayed calls, by the names "buttonOkСClose", "buttonMapOpen", "buttonMapСlose".
    void buttonOkСClose();
    void buttonMapOpen();
    void buttonMapСlose();

    // The body of select1..select6.
    void selectCarNumber(int k, const sr::Template& car, sr::Vec3 drop, const sr::Ref<sr::UiImage>& image);
    const sr::Template& carTemplateOf(int k) const;
    const sr::Ref<sr::UiImage>& imageOf(int k) const;
    // Copies `t` at a world pose and hangs it on `root` keeping that pose; null (logged) for an empty template.
    sr::SceneObject* place(const sr::Template& t, std::string_view field, sr::Vec3 position, sr::Vec3 euler,
                           sr::SceneObject* root);
    void setShown(const sr::Ref<sr::SceneObject>& o, std::string_view field, bool on);
    // The fade protocol: the phase back to darkening, then the fade image shown.
    void startFade();
    void clickSound();
    Scenario* scenario();
    // Runs a named operation of a component of scriptObj (by its component name).
    void invokeOnScript(std::string_view component, std::string_view operation);
    ReportOnce faults_{*this};
};

class SharedFields;
// Registers Garage's shared fields, with their start values (state/SharedState.h).
void shareGarageFields(SharedFields& fields);
