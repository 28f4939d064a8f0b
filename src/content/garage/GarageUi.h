#pragma once
// The garage's screen for a phone held sideways: the car strip with the six car
// buttons along the bottom, the info panel hanging from the top left (the car's
// description and the tuning controls), "Select map" top right with its track
// panel and "Exit menu" under it, and the leave button bottom right. Every
// control is a named control.
namespace sr {
class SceneObject;
}
class Garage;
class Scenario;

namespace content::garage {

// Builds the garage's UI under the canvas, all of it under one "GarageScreen",
// and assigns its references to the garage and to the race component (the
// track panel's dropdown and description). Returns the "GarageScreen".
sr::SceneObject& buildGarageUi(sr::SceneObject& canvas, Garage& garage, Scenario& race, sr::SceneObject& scriptObject);

inline constexpr const char* kGarageScreenName = "GarageScreen";
inline constexpr const char* kExitMenuButtonName = "ExitMenuButton";

// Canvas units, on the 1280 x 720 reference canvas.
// Wide enough for the description beside the tuning controls, narrow enough to
// leave the leave and track buttons free on the narrowest screen (1240 wide).
inline constexpr float kInfoPanelWidth = 920.0f;
inline constexpr float kDescriptionWidth = 206.0f;
inline constexpr float kInfoPanelHeight = 700.0f;
inline constexpr float kInfoPanelHandle = 80.0f;  // what shows of it when it is pushed up: a thumb's height, and a frame's overshoot
}  // namespace content::garage
