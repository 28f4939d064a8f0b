#pragma once
// The race controls under the canvas, laid out for a phone held in landscape:
// pedals bottom-right, steering slider bottom-left, throttle bar at the left
// edge, speed dial top-left, camera-mode and sensitivity buttons top-right, the
// sensitivity panel in the middle; and the drag area over the whole view.
namespace sr {
class SceneObject;
}
class ButtonManager;
class CamMove;

namespace content {

// The drag area over the view ("ViewDragArea"), bound to the camera rig's drag.
// Build it before anything else under the canvas: it must lie behind every other control.
void buildViewDragArea(sr::SceneObject& canvas, CamMove& rig);

// The speed dial's scale runs from 0 to this, km/h.
inline constexpr int kSpeedDialTopKmh = 200;
// Each number's box on the dial, canvas units: room for "200" at its size.
inline constexpr struct { float x, y; } kSpeedLabelSize{30, 18};

// The groups the garage shows for a race and hides in the garage. They are
// built hidden: a run shows them as it starts.
struct DriverControls {
    sr::SceneObject* pedals;        // "PedalPanel": gas, brake, reverse and the throttle bar
    sr::SceneObject* speedPanel;    // "SpeedDial" with its needle
    sr::SceneObject* steering;      // "SteeringSlider", the on-screen steering control
    sr::SceneObject* cameraButton;  // "CameraModeButton"
};

// Builds the controls, binds them to the driver controls and the camera rig,
// and assigns both components' UI references.
DriverControls buildDriverControls(sr::SceneObject& canvas, ButtonManager& controls, CamMove& rig);

}  // namespace content
