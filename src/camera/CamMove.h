#pragma once
// The camera rig on "Main Camera": an invisible pivot ("emptyCamObj") eases after
// the player car and turns with its heading (or, in the garage, to a yaw the
// player drags), and the camera hangs on the pivot or, in the cockpit view, rides
// on the car. Four views behind one button; the speed-dial needle; and, while no
// car exists, asking the garage to build one.
#include <string_view>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "state/ReportOnce.h"

class CamMove : public sr::Component {
public:
    std::string_view componentName() const override { return "CamMove"; }

    // The camera-mode button is live.
    inline static bool premButton = true;
    // Camera local position (m) and Euler angles (degrees) saved when a car is chosen in the garage.
    inline static sr::Vec3 posCam{};
    inline static sr::Vec3 rotCam{};
    // The camera has found the player car and follows it.
    inline static bool premPlayer = false;
    // Game-clock time (s) after which the rig searches for the player car.
    inline static float allTime = 0.0f;
    // View: 1 far chase, 2 near chase, 3 cockpit, 4 far chase labelled "O"; 0 just before a forced change.
    inline static int curMode = 0;
    // Height of the camera pivot above the car, m.
    inline static float highCam = 0.0f;
    // Garage mode: race controls hidden, car held braked, camera not turning with the car.
    inline static bool garMode = false;

    sr::Ref<sr::SceneObject> EmptyObj;      // creation: the pivot "emptyCamObj"
    sr::Ref<sr::SceneObject> transfCamObj;  // creation: carries the pivot's placement
    float posX = 0, posXold = 0;            // drag pointer x now / at the previous drag event, screen pixels
    float posY = 0, posYold = 0;            // drag pointer y now / at the previous drag event, screen pixels
    sr::Ref<sr::SceneObject> CamTransform;  // creation: the camera itself
    float speedRotate = 50.0f;              // yaw change while dragging, degrees per second
    float speedUpDown = 2.0f;               // height change while dragging, metres per second
    sr::Ref<sr::SceneObject> scr;           // carries the garage component
    float minHigh = 1.0f;                   // pivot world height (m) at or above which a drag may lower the view
    float maxHigh = 3.0f;                   // pivot world height (m) below which a drag may raise it; chase height
    sr::Vec3 posCar{};                      // cockpit camera position in use, car frame, m
    sr::Vec3 pos1Car{-0.5f, 0.41f, -0.3f};  // cockpit positions of cars 1..6, car frame, m; the game's rig
    // takes each from its car's sheet, where that body leaves the road in sight
    sr::Vec3 pos2Car{-0.87f, 1.05f, 0.77f};
    sr::Vec3 pos3Car{-0.331f, 0.215f, -1.811f};
    sr::Vec3 pos4Car{-0.867f, 1.6f, 0.093f};
    sr::Vec3 pos5Car{-0.52f, 1.65f, -0.97f};
    sr::Vec3 pos6Car{-0.494f, 0.104f, 1.47f};
    float delay = 1.0f;                     // s from creation, or from a found car, to the next search
    sr::Ref<sr::SceneObject> playerGo;      // the car "player"
    sr::Ref<sr::SceneObject> playerGoTr;    // carries the car's placement
    int maxMode = 4;                        // number of views
    sr::Ref<sr::UiText> modeCam;            // label of the mode button
    float angleCam = 120.0f;                // yaw (degrees) the pivot turns to when not following the heading
    float step = 1.1f;                      // turning rate of the pivot and the needle, per second
    float step1 = 0.43f;                    // pivot following rate per metre of camera-to-car distance, per second
    float stepMove = 0.0f;                  // distance x step1, per second
    float distance = 0.0f;                  // camera-to-car distance, m
    sr::Ref<sr::SceneObject> strl;          // the speed-dial needle
    sr::Ref<sr::SceneObject> strlTr;        // creation: carries the needle's placement
    float minAngle = 60.0f;                 // needle angle at standstill, degrees
    float kSpeed = 100.0f;                  // needle gain: degrees per (m/s x s of physics step)

    // Latest pointer position of the drag over the view, screen pixels (y up);
    // the view's drag area writes it before each rotateCam.
    sr::Vec2 dragPointer{};

    void create() override;
    void physicsStep() override;
    // Where the needle settles at a speed (m/s) with physics steps of stepSeconds:
    // degrees, 0 pointing up, counter-clockwise. The dial's scale is drawn from it.
    float needleAngle(float speed, float stepSeconds) const { return minAngle - speed * kSpeed * stepSeconds; }

    void pressModeCam();  // the mode button; also the lake entry
    void rotateCam();     // one drag event over the view, at dragPointer
    void camX2();         // far chase view, mode 1
    void camX2_2();       // far chase pose for a newly found car: pivot height 1.8
    void camX1();         // near chase view, mode 2
    void camX0();         // cockpit view, mode 3
    void aroundCam();     // hang the camera on the pivot, keeping its world pose
    void parentCar();     // put the camera on the car, keeping its world pose
    void searcPlayer();   // find "player", or ask the garage to build it
    // Before the player car is removed: the camera comes off it (in the cockpit
    // view it rides on the car and would go with it), keeping its world pose, and
    // the rig looks for the next "player" at its next step.
    void leaveCar();

    // The view's drag area: a finger went down (the next drag compares with
    // where it pressed) / moved as a drag.
    void viewPressed(const sr::PointerEvent& e);
    void viewDragged(const sr::PointerEvent& e);

private:
    void moveNeedle(float dt);
    void follow(float dt);
    void askGarageForCar();
    void setLabel(std::string_view text);
    // Camera local pose on the pivot for a chase view.
    void chasePose(sr::Vec3 localPosition);
    ReportOnce faults_{*this};
};

class SharedFields;
// Registers CamMove's shared fields, with their start values (state/SharedState.h).
void shareCamMoveFields(SharedFields& fields);
