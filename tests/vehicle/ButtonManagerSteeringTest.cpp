// The steering command: sensitivity x |input| ^ exponent with the input's sign;
// the phone's tilt carries an extra factor 3 and counts only in tilt mode.
#include <gtest/gtest.h>

#include <ostream>

#include "support/ControlsScene.h"
#include "menu/MenuScript.h"

using controlstest::ControlsScene;

namespace {

struct SteerCase {
    const char* name;
    float value;  // slider value, -1..1
    float perception, sqr;
    float expected;
};
std::ostream& operator<<(std::ostream& os, const SteerCase& c) { return os << c.name; }

class SliderSteering : public ::testing::TestWithParam<SteerCase> {};

TEST_P(SliderSteering, FollowsTheCurve) {
    const SteerCase& c = GetParam();
    ControlsScene s;
    s.frame();
    ButtonManager::perception = c.perception;
    ButtonManager::sqr = c.sqr;
    s.widget<sr::UiSlider>("SteeringSlider").setValue(c.value);
    EXPECT_NEAR(ButtonManager::angleSlider, c.expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SliderSteering,
    ::testing::Values(SteerCase{"HalfRight", 0.5f, 1.0f, 1.7f, 0.3078f},
                      SteerCase{"HalfLeft", -0.5f, 1.0f, 1.7f, -0.3078f},
                      SteerCase{"HalfLinear", 0.5f, 1.0f, 1.0f, 0.5f},
                      SteerCase{"HalfLeftScaledBySensitivity", -0.5f, 1.5f, 1.7f, -0.4617f},
                      SteerCase{"QuarterSquareCurve", 0.25f, 2.0f, 2.0f, 0.125f},
                      SteerCase{"FullRightIsTheSensitivity", 1.0f, 1.6f, 1.7f, 1.6f},
                      SteerCase{"FullLeftIsMinusTheSensitivity", -1.0f, 1.6f, 2.0f, -1.6f},
                      SteerCase{"FullRightSquareCurveLowSensitivity", 1.0f, 0.2f, 2.0f, 0.2f}),
    [](const ::testing::TestParamInfo<SteerCase>& i) { return std::string(i.param.name); });

}  // namespace

TEST(TiltSteering, TiltTimesThreeTimesTheSensitivityFollowsTheCurve) {
    ControlsScene s;
    s.frame();
    MenuScript::setRul = 2;
    struct Row {
        float tilt;  // accelerometer x
        float perception, sqr;
        float expected;  // worked out by hand
    } rows[] = {
        {-0.5f, 1.0f, 1.7f, -0.92336f},  // 0.5^1.7 = 0.307786, x 3
        {-0.5f, 1.5f, 1.7f, -1.38504f},  // the sensitivity scales the tilt too
        {0.2f, 1.5f, 2.0f, 0.18f},       // 1.5 x 3 x 0.04
        {0.2f, 2.0f, 1.0f, 1.2f},        // 2 x 3 x 0.2
        {0.0f, 1.5f, 1.7f, 0.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("tilt " + std::to_string(r.tilt) + " perception " + std::to_string(r.perception) + " sqr " +
                     std::to_string(r.sqr));
        ButtonManager::perception = r.perception;
        ButtonManager::sqr = r.sqr;
        s.engine.input().acceleration = {r.tilt, -0.8f, 0.0f};
        s.frame();  // read again on every frame
        EXPECT_FLOAT_EQ(s.buttons->posTel, r.tilt);
        EXPECT_NEAR(ButtonManager::angleSlider, r.expected, 1e-4f);
    }
}

TEST(TiltSteering, OnScreenSteeringModesIgnoreTheTilt) {
    for (int mode : {0, 1}) {
        ControlsScene s;
        s.frame();
        ButtonManager::perception = 1.0f;
        ButtonManager::sqr = 1.7f;
        MenuScript::setRul = mode;
        s.engine.input().acceleration = {-0.5f, -0.8f, 0.0f};
        s.frames(3);
        EXPECT_FLOAT_EQ(ButtonManager::angleSlider, 0.0f) << "mode " << mode;
    }
}

// Before the menu and the tuning screen have set them, sensitivity and exponent
// read 0: the wheel would be dead (sensitivity 0) or bang-bang, with the centre
// steering hard right (0 to the power 0 is 1).
TEST(SteeringFallbacks, UnsetSensitivityAndExponentSteerWithOneAndOnePointSevenAndSaySoOnce) {
    ControlsScene s;
    s.frame();
    auto& slider = s.widget<sr::UiSlider>("SteeringSlider");
    slider.setValue(0.5f);
    EXPECT_NEAR(ButtonManager::angleSlider, 0.3078f, 1e-3f);
    slider.setValue(0.0f);
    EXPECT_FLOAT_EQ(ButtonManager::angleSlider, 0.0f);
    slider.setValue(-0.5f);
    EXPECT_EQ(s.log.count("perception is unset"), 1);
    EXPECT_EQ(s.log.count("sqr is unset or outside 1..2"), 1);
    EXPECT_EQ(s.engine.faultCount(), 0);
}
