#include "content/ui/DriverControlsUi.h"

#include <cmath>
#include <functional>
#include <string>

#include "camera/CamMove.h"
#include "content/ui/UiBuild.h"
#include "state/StoredRange.h"
#include "vehicle/ButtonManager.h"

namespace content {

using namespace ui;

namespace {

// Canvas units on the 1280 x 720 reference canvas.
constexpr Anchors kBarAnchors{{0, 0}, {0, 0}, {0, 0}};  // grows upwards from its bottom edge
constexpr Anchors kNeedleAnchors{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}};  // turns about the dial's centre

constexpr sr::Color kGas{0.16f, 0.68f, 0.24f, 0.92f};
constexpr sr::Color kBrake{0.82f, 0.17f, 0.14f, 0.92f};
constexpr sr::Color kReverse{0.24f, 0.44f, 0.82f, 0.92f};
constexpr sr::Color kTrack{0.08f, 0.08f, 0.1f, 0.55f};
constexpr sr::Color kMark{1.0f, 1.0f, 1.0f, 0.6f};
constexpr sr::Color kDial{0.05f, 0.05f, 0.07f, 0.65f};
constexpr sr::Color kNeedle{1.0f, 0.55f, 0.1f, 1.0f};
constexpr sr::Color kTopButton{0.14f, 0.15f, 0.2f, 0.85f};
constexpr sr::Color kSettingsButton{0.55f, 0.45f, 0.12f, 0.85f};
constexpr sr::Color kPanel{0.07f, 0.07f, 0.09f, 0.93f};
constexpr sr::Color kClose{0.6f, 0.16f, 0.14f, 1.0f};

// A picture that only shows: pointers pass through it to the view below.
sr::UiImage& decoration(sr::SceneObject& parent, std::string name, Anchors a, sr::Vec2 size, sr::Vec2 pos, sr::Color c) {
    sr::UiImage& img = image(parent, std::move(name), a, size, pos, c);
    img.raycastTarget = false;
    return img;
}

// A pedal: held down it is pressed, lifted (anywhere) it is released. Its sign
// is a shape, not a word, so it reads the same in both languages.
sr::UiButton& pedal(sr::SceneObject& parent, std::string name, sr::Vec2 size, sr::Vec2 pos, sr::Color c, const char* sign,
                    ButtonManager& controls, void (ButtonManager::*press)(), void (ButtonManager::*release)()) {
    sr::UiImage& img = image(parent, name, kBottomRight, size, pos, c);
    img.picture = "rounded";
    text(img.object(), name + "Sign", kStretch, {0, 0}, {}, sign, {static_cast<int>(size.x * 0.4f), {1, 1, 1, 0.85f}});
    auto& b = img.object().add<sr::UiButton>();
    b.onPress.add(sr::bindOp(&controls, press));
    b.onRelease.add(sr::bindOp(&controls, release));
    return b;
}

// A slider event handler that calls an operation which reads the slider itself.
template <class T>
std::function<void(float)> onValue(T* target, void (T::*op)()) {
    auto call = sr::bindOp(target, op);
    return [call](float) { call(); };
}

void buildPedals(sr::SceneObject& panel, ButtonManager& controls) {
    pedal(panel, "GasPedal", {170, 250}, {-36, 36}, kGas, "\u25B2", controls, &ButtonManager::buttonForvard,
          &ButtonManager::buttonOff);
    pedal(panel, "BrakePedal", {150, 170}, {-226, 36}, kBrake, "\u25A0", controls, &ButtonManager::tormOnPedal,
          &ButtonManager::tormOff);
    pedal(panel, "ReversePedal", {110, 110}, {-246, 230}, kReverse, "\u25BC", controls, &ButtonManager::buttonBackward,
          &ButtonManager::buttonBackOff);

    // The throttle lever's bar at the left edge, in a dark frame one level high.
    decoration(panel, "ThrottleBarFrame", kBarAnchors, {33, 118}, {16, 196}, kTrack);
    controls.poloska = &decoration(panel, "ThrottleBar", kBarAnchors, {25, 0}, {20, 200}, sr::Color::red()).object();
}

// The horizontal control spans 5% to 40% of the canvas width, its middle 120
// above the bottom edge: the left thumb reaches all of it on any screen from
// 4:3 to 21:9, where a fixed offset from the centre would leave it in the middle
// of a wide phone. The steering settings may turn it upright.
constexpr Anchors kSteeringSpan{{0.05f, 0}, {0.40f, 0}, {0.5f, 0.5f}};

sr::UiSlider& buildSteering(sr::SceneObject& canvas, ButtonManager& controls) {
    sr::UiImage& track = image(canvas, "SteeringSlider", kSteeringSpan, {0, 90}, {0, 120}, kTrack);
    track.picture = "rounded";
    decoration(track.object(), "SteeringCentreMark", kCenter, {4, 70}, {0, 0}, kMark);
    auto& s = track.object().add<sr::UiSlider>();
    s.minValue = -1.0f;
    s.maxValue = 1.0f;
    s.setValueWithoutNotify(0.0f);
    s.onValueChanged.add(onValue(&controls, &ButtonManager::ValueChangeSlaider));
    s.onRelease.add(sr::bindOp(&controls, &ButtonManager::setSlider));  // springs back to the centre
    controls.MySlider = &s;
    return s;
}

// The needle points up at 0 degrees and turns counter-clockwise with the angle:
// 60 degrees (upper left) at standstill, past straight up towards the right with speed.
// The scale is laid out from the rig's own needle law, so a mark reads what the
// needle shows there: a dot every 10 km/h, a number every 50 (the law turns the
// needle only some 110 degrees over the scale: closer numbers would touch),
// "km/h" under the hub.
sr::SceneObject& buildSpeedDial(sr::SceneObject& canvas, CamMove& rig) {
    sr::UiImage& face = decoration(canvas, "SpeedDial", kTopLeft, {190, 190}, {190, -12}, kDial);
    face.picture = "circle";
    sr::SceneObject& dial = face.object();
    const float stepSeconds = canvas.scene().engine().clock().physicsStep();
    for (int kmh = 0; kmh <= kSpeedDialTopKmh; kmh += 10) {
        const float a = rig.needleAngle(static_cast<float>(kmh) / 3.6f, stepSeconds) * sr::kDeg2Rad;
        const sr::Vec2 dir{-std::sin(a), std::cos(a)};
        const std::string k = std::to_string(kmh);
        const float dot = kmh % 50 == 0 ? 9.0f : 5.0f;
        decoration(dial, "SpeedMark" + k, kCenter, {dot, dot}, dir * 84.0f, kMark).picture = "circle";
        if (kmh % 50 == 0)
            text(dial, "SpeedLabel" + k, kCenter, {kSpeedLabelSize.x, kSpeedLabelSize.y}, dir * 66.0f, k,
                 {14, {1, 1, 1, 0.92f}, sr::TextAnchor::MiddleCenter, true});
    }
    text(dial, "SpeedUnit", kCenter, {80, 22}, {0, -40}, "km/h", {16, {1, 1, 1, 0.75f}});
    sr::SceneObject& needle = decoration(dial, "SpeedNeedle", kNeedleAnchors, {6, 80}, {0, 0}, kNeedle).object();
    decoration(dial, "SpeedDialHub", kCenter, {16, 16}, {0, 0}, kNeedle);
    rig.strl = &needle;
    return dial;
}

void buildSensitivityPanel(sr::SceneObject& canvas, ButtonManager& controls) {
    sr::UiImage& topImage = image(canvas, "SensitivityButton", kTopRight, {110, 76}, {-140, -16}, kSettingsButton);
    topImage.picture = "rounded";
    sr::SceneObject& top = topImage.object();
    text(top, "SensitivitySign", kStretch, {0, 0}, {}, "\u2699", {40, {1, 1, 1, 0.9f}});
    top.add<sr::UiButton>().onClick.add(sr::bindOp(&controls, &ButtonManager::setOpen));

    sr::SceneObject& panel = image(canvas, "SensitivityPanel", kCenter, {560, 280}, {0, 40}, kPanel).object();
    controls.panelSet = &panel;
    controls.perText = &text(panel, "SensitivityCaption", kTopCenter, {480, 50}, {0, -24}, "", {30});
    auto& s = image(panel, "SensitivitySlider", kCenter, {440, 56}, {0, 0}, {0.3f, 0.3f, 0.35f, 1})
                  .object()
                  .add<sr::UiSlider>();
    s.minValue = prefkey::kSensitivityRange.min;
    s.maxValue = prefkey::kSensitivityRange.max;
    s.setValueWithoutNotify(1.0f);
    s.onValueChanged.add(onValue(&controls, &ButtonManager::setPercep));
    controls.percep = &s;
    controls.lowText = &text(panel, "SensitivityLow", kCenter, {200, 40}, {-120, -64}, "", {22, sr::Color::white(), sr::TextAnchor::MiddleLeft});
    controls.highText =
        &text(panel, "SensitivityHigh", kCenter, {200, 40}, {120, -64}, "", {22, sr::Color::white(), sr::TextAnchor::MiddleRight});
    auto close = button(panel, "SensitivityClose", "SensitivityCloseLabel", kTopRight, {56, 56}, {-10, -10}, "X", kClose);
    close.button->onClick.add(sr::bindOp(&controls, &ButtonManager::setClose));
}

}  // namespace

void buildViewDragArea(sr::SceneObject& canvas, CamMove& rig) {
    // Invisible; it takes every press that no control above it takes.
    sr::SceneObject& area = image(canvas, "ViewDragArea", kStretch, {0, 0}, {}, {0, 0, 0, 0}).object();
    auto& drag = area.add<sr::UiDragArea>();
    sr::Ref<CamMove> target(&rig);
    drag.onPointerDown.add([target](const sr::PointerEvent& e) {
        if (CamMove* r = target.get()) r->viewPressed(e);
    });
    drag.onDrag.add([target](const sr::PointerEvent& e) {
        if (CamMove* r = target.get()) r->viewDragged(e);
    });
}

DriverControls buildDriverControls(sr::SceneObject& canvas, ButtonManager& controls, CamMove& rig) {
    DriverControls out{};
    out.speedPanel = &buildSpeedDial(canvas, rig);
    out.steering = &buildSteering(canvas, controls).object();

    sr::SceneObject& pedals = rect(canvas, "PedalPanel", kStretch, {0, 0});
    buildPedals(pedals, controls);
    out.pedals = &pedals;

    auto mode = button(canvas, "CameraModeButton", "CameraModeLabel", kTopRight, {110, 76}, {-16, -16}, "x2", kTopButton);
    mode.button->onClick.add(sr::bindOp(&rig, &CamMove::pressModeCam));
    rig.modeCam = mode.label;
    out.cameraButton = &mode.button->object();

    buildSensitivityPanel(canvas, controls);  // last: the open panel lies above the other controls
    // Hidden until a run starts, so that the menu's first frames do not show them.
    for (sr::SceneObject* group : {out.speedPanel, out.steering, out.pedals, out.cameraButton}) group->hide();
    return out;
}

}  // namespace content
