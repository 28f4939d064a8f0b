// Keyboard, gamepad and tilt through the device mapping into the real game
// scene: the proving ground with car 1, race controls on screen, headless.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/DeviceControls.h"
#include "app/GameSession.h"
#include "app/CourseRun.h"
#include "camera/CamMove.h"
#include "menu/MenuScript.h"
#include "platform/Log.h"
#include "platform/Ui.h"
#include "platform/sdl/DeviceEvents.h"
#include "state/SharedState.h"
#include "vehicle/ButtonManager.h"

namespace {

using sr::sdl::Key;
using sr::sdl::PadAxis;
using sr::sdl::PadButton;

// Feeds key, gamepad and accelerometer states to DeviceControls and checks what reaches the game:
// pressed pedals, the steering slider, the ButtonManager values and the camera mode. Device calls
// only record a state; the fixture's frame() turns it into input with update() and then runs the
// session, so a test has to run a frame before it looks at the result. Shared state is static,
// hence the reset before and after each fixture test. The last test needs no session and checks
// the conversion of sensor axes alone.
constexpr float kFrame = app::GameSession::kFrame;

app::Options testOptions(const std::string& dir) {
    app::Options o;
    o.dataDir = dir;
    o.seed = 7;
    o.provingGround = true;
    return o;
}

// Fresh shared state and a scratch data folder, before the session is built.
struct CleanSlate {
    std::string dir;
    // mkdtemp replaces the X's in tmpl with the name it created and returns null on failure; dir
    // is then empty, and the destructor skips the removal.
    CleanSlate() {
        resetSharedState();
        sr::setLogToStderr(false);
        char tmpl[] = "/tmp/scraprally-input-XXXXXX";
        dir = mkdtemp(tmpl) ? tmpl : "";
    }
    ~CleanSlate() {
        resetSharedState();
        sr::setLogToStderr(true);
        if (!dir.empty()) std::system(("rm -rf " + dir).c_str());
    }
};

class DeviceControlsTest : public testing::Test {
protected:
    void SetUp() override {
        // ASSERT, not EXPECT: without a running course the controls the tests look up might not
        // exist.
        ASSERT_TRUE(run_.setUp()) << err_.str();
        // As the menu and the tuning screen leave them at start-up.
        ButtonManager::sqr = 1.7f;
        ButtonManager::perception = 1.0f;
    }

    // One host frame: the devices' state becomes pointer events, then the frame runs.
    void frame() {
        // Has to come before the session's frame, or input would reach the game one frame late and
        // the checks after a single frame() would fail.
        devices_.update(kFrame);
        session_.frame();
    }
    // Rounds to the nearest frame count; plain truncation could lose a frame when the division
    // lands just under a whole number.
    void seconds(float s) {
        for (long i = std::lround(s / kFrame); i > 0; --i) frame();
    }
    sr::UiControl& control(const char* name) {
        // Looked up anew on every call, and a missing control throws, so the test fails with its
        // name instead of dereferencing null.
        sr::UiControl* c = session_.ui().control(name);
        if (!c) throw std::runtime_error(std::string("no shown control ") + name);
        return *c;
    }
    float slider() { return dynamic_cast<sr::UiSlider&>(control("SteeringSlider")).value(); }

    // Members are built in this order and destroyed in reverse: the folder exists before options_
    // takes its path, and it is removed after the session is gone.
    CleanSlate slate_;
    app::Options options_ = testOptions(slate_.dir);
    app::GameSession session_{options_, app::kProvingGroundStore};
    std::ostringstream out_, err_;
    app::CourseRun run_{session_, options_, out_, err_};
    app::DeviceControls devices_{session_.engine(), session_.ui()};
};

TEST_F(DeviceControlsTest, KeysHoldThePedalsWhileTheyAreDown) {
    struct Case { Key key; const char* pedal; };
    const Case cases[] = {{Key::Up, "GasPedal"}, {Key::W, "GasPedal"},        {Key::Down, "ReversePedal"},
                          {Key::S, "ReversePedal"}, {Key::Space, "BrakePedal"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pedal);
        devices_.key(c.key, true);
        frame();
        EXPECT_TRUE(control(c.pedal).pressed());
        frame();  // auto-repeat or not, one press
        EXPECT_TRUE(control(c.pedal).pressed());
        devices_.key(c.key, false);
        frame();
        EXPECT_FALSE(control(c.pedal).pressed());
    }
}

TEST_F(DeviceControlsTest, HeldGasRaisesTheThrottleAndTheBrakeStopsIt) {
    devices_.key(Key::Up, true);
    seconds(0.5f);
    EXPECT_NEAR(ButtonManager::currentLvl, 0.45f, 0.03f);  // the lever rises 0.9 a second
    // Gas is still held here, so the zero throttle below shows that the brake wins over it.
    devices_.key(Key::Space, true);
    frame();
    EXPECT_EQ(ButtonManager::currentStop, 1.0f);
    EXPECT_EQ(ButtonManager::currentLvl, 0.0f);
    EXPECT_TRUE(ButtonManager::tormoz);
    devices_.key(Key::Space, false);
    devices_.key(Key::Up, false);
    frame();
    EXPECT_FALSE(ButtonManager::tormoz);
}

TEST_F(DeviceControlsTest, SteeringKeysRampTheSliderAndLetItSpringBack) {
    devices_.key(Key::Right, true);
    frame();
    EXPECT_GT(slider(), 0.0f);
    EXPECT_LT(slider(), 0.1f);  // a ramp, not a jump
    EXPECT_TRUE(control("SteeringSlider").pressed());
    seconds(0.5f);
    EXPECT_FLOAT_EQ(slider(), 1.0f);
    // One raised to any power is one, so at full lock the exponent drops out and only perception
    // remains.
    EXPECT_FLOAT_EQ(ButtonManager::angleSlider, ButtonManager::perception);  // full lock: |1|^sqr

    // Straight over to the other side: back through the centre faster than out.
    devices_.key(Key::Right, false);
    // Both key changes fall between two frames, so the ramp has to turn round without an idle
    // frame in the middle.
    devices_.key(Key::A, true);
    // Getting from 1 to below 0 in 0.25 s takes more than 4 units a second on average.
    seconds(0.25f);
    EXPECT_LT(slider(), 0.0f);
    devices_.key(Key::A, false);
    seconds(0.3f);
    EXPECT_FALSE(control("SteeringSlider").pressed());
    EXPECT_EQ(slider(), 0.0f);
    EXPECT_EQ(ButtonManager::angleSlider, 0.0f);
}

TEST_F(DeviceControlsTest, GamepadStickSetsTheSliderOutrightBeyondTheDeadZone) {
    // (0.575 - 0.15) / (1 - 0.15) = 0.5, which with the exponent 1.7 gives a steering angle of
    // about 0.31 times perception.
    devices_.padAxis(PadAxis::LeftX, 0.575f);  // 0.15 dead zone: the rest maps onto 0..1
    frame();
    EXPECT_NEAR(slider(), 0.5f, 0.01f);
    EXPECT_NEAR(ButtonManager::angleSlider, std::pow(0.5f, ButtonManager::sqr) * ButtonManager::perception, 0.01f);
    devices_.padAxis(PadAxis::LeftX, -1.0f);
    frame();
    EXPECT_FLOAT_EQ(slider(), -1.0f);
    // 0.1 is inside the dead zone, so the slider is let go and returns to the centre; it is not
    // set to a small value.
    devices_.padAxis(PadAxis::LeftX, 0.1f);  // resting in the dead zone
    seconds(0.3f);
    EXPECT_FALSE(control("SteeringSlider").pressed());
    EXPECT_EQ(slider(), 0.0f);
}

TEST_F(DeviceControlsTest, GamepadTriggersAndButtonsWorkThePedalsAndTheCamera) {
    devices_.padAxis(PadAxis::TriggerRight, 0.8f);
    frame();
    EXPECT_TRUE(control("GasPedal").pressed());
    // A trigger is analog but a pedal is only up or down: 0.8 holds it, and 0.1 lets it go without
    // the trigger being fully released.
    devices_.padAxis(PadAxis::TriggerRight, 0.1f);
    devices_.padAxis(PadAxis::TriggerLeft, 0.9f);
    frame();
    EXPECT_FALSE(control("GasPedal").pressed());
    EXPECT_TRUE(control("ReversePedal").pressed());
    devices_.padButton(PadButton::A, true);
    frame();
    EXPECT_TRUE(control("BrakePedal").pressed());

    int mode = CamMove::curMode;
    devices_.padButton(PadButton::Y, true);
    frame();
    devices_.padButton(PadButton::Y, false);
    frame();
    EXPECT_NE(CamMove::curMode, mode);
    mode = CamMove::curMode;
    devices_.key(Key::C, true);
    frame();
    frame();  // held: still one tap
    devices_.key(Key::C, false);
    frame();
    // The modes run from 1 to 4 and wrap: 2 leads to 3, and 4 % 4 + 1 leads back to 1. A second
    // tap from the held key would overshoot this.
    EXPECT_EQ(CamMove::curMode, mode % 4 + 1);
}

TEST_F(DeviceControlsTest, InTiltModeTheKeysTiltThePhoneInstead) {
    MenuScript::setRul = 2;
    devices_.key(Key::Right, true);
    seconds(0.5f);
    const sr::Vec3 a = session_.engine().input().acceleration;
    // sin 30° = 0.5 sideways and -cos 30° = -0.866 downwards, so the vector keeps length 1 as
    // gravity does.
    EXPECT_NEAR(a.x, 0.5f, 1e-4f);  // full lock: the phone turned 30 degrees
    EXPECT_NEAR(a.y, -std::sqrt(0.75f), 1e-4f);
    // Tilt has a gain of 3 before perception: 3 * 0.5^1.7 is about 0.92, close to what full lock
    // gives on the slider.
    EXPECT_NEAR(ButtonManager::angleSlider, ButtonManager::perception * 3.0f * std::pow(0.5f, ButtonManager::sqr), 1e-3f);
    EXPECT_FALSE(control("SteeringSlider").pressed());
    EXPECT_EQ(slider(), 0.0f);

    devices_.key(Key::Right, false);
    seconds(0.3f);
    EXPECT_EQ(session_.engine().input().acceleration, (sr::Vec3{0, -1, 0}));
    EXPECT_EQ(ButtonManager::angleSlider, 0.0f);

    // A real accelerometer is the tilt whenever no key or stick steers.
    devices_.accelerometer({-0.2f, -0.98f, 0.0f});
    frame();
    EXPECT_EQ(session_.engine().input().acceleration, (sr::Vec3{-0.2f, -0.98f, 0.0f}));
    EXPECT_LT(ButtonManager::angleSlider, 0.0f);
}

TEST_F(DeviceControlsTest, EscapeClosesTheOpenPanelFirstThenQuits) {
    sr::SceneObject* panel = session_.engine().scene().find("SensitivityPanel");
    ASSERT_NE(panel, nullptr);
    // Opens the panel with a real pointer press at the button's centre, since the device mapping
    // has no key for it in this test.
    sr::Vec2 p = control("SensitivityButton").object().get<sr::UiRect>()->screenRect().center();
    session_.ui().pointerDown(1, p);
    session_.ui().pointerUp(1, p);
    frame();
    ASSERT_TRUE(panel->shown());

    devices_.key(Key::Escape, true);
    frame();
    // Escape stays down for a second frame. Counted as another press, it would find the panel
    // closed and quit.
    frame();
    EXPECT_FALSE(panel->shown());
    EXPECT_FALSE(session_.engine().app().quitRequested());
    devices_.key(Key::Escape, false);
    // Released and pressed again with no frame between; this must still count as a new press, and
    // with no panel open it quits.
    devices_.key(Key::Escape, true);
    frame();
    EXPECT_TRUE(session_.engine().app().quitRequested());
}

TEST(Accelerometer, SensorReadingsBecomeGravityInTheScreensAxes) {
    using sr::sdl::Orientation;
    const float g = 9.80665f;
    struct Case { sr::Vec3 sensor; Orientation o; sr::Vec3 screen; };
    // A resting sensor reports the push against gravity, so signs flip and g divides out: (0, g,
    // 0) upright becomes (0, -1, 0). Landscape also swaps axes, with screen x from sensor y and
    // screen y from minus sensor x; the last row thus turns (0.866g, 0.5g) into (0.5, -0.866).
    const Case cases[] = {
        {{0, g, 0}, Orientation::Portrait, {0, -1, 0}},            // upright, still
        {{0, 0, g}, Orientation::Portrait, {0, 0, -1}},            // flat on a table, face up
        {{g, 0, 0}, Orientation::Landscape, {0, -1, 0}},           // landscape, right edge up
        {{-g, 0, 0}, Orientation::LandscapeFlipped, {0, -1, 0}},   // landscape, left edge up
        {{0, -g, 0}, Orientation::PortraitFlipped, {0, -1, 0}},
        // Landscape, turned like a wheel to the right: the screen's right side goes down.
        {{g * 0.866f, g * 0.5f, 0}, Orientation::Landscape, {0.5f, -0.866f, 0}},
    };
    for (const Case& c : cases) {
        sr::Vec3 s = sr::sdl::screenAcceleration(c.sensor, c.o);
        EXPECT_NEAR(s.x, c.screen.x, 1e-4f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-4f);
        EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
    }
}

}  // namespace
