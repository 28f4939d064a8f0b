#pragma once
// The garage's share of the game scene: the Garage component on "ScriptObject"
// with its room templates, cars, driver, race controls, camera and screen.
namespace sr {
class SceneObject;
}
class CamMove;
class Garage;
class Scenario;

namespace content::garage {

// Call after the race controls, the race display and the race component exist.
Garage& buildGarage(sr::SceneObject& canvas, sr::SceneObject& scriptObject, CamMove& rig, Scenario& race);

}  // namespace content::garage
