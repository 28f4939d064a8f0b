// The steering command: sensitivity x |input| ^ exponent with the input's sign;
// the phone's tilt carries an extra factor 3 and counts only in tilt mode.
#include <gtest/gtest.h>

#include <cmath>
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
                      SteerCase{"FullRightIsTheSensitivity", 1.0f, 1.6f, 1.7f, 1.6f},
                      SteerCase{"FullLeftIsMinusTheSensitivity", -1.0f, 1.6f, 2.0f, -1.6f},
                      SteerCase{"FullRightSquareCurveLowSensitivity", 1.0f, 0.2f, 2.0f, 0.2f}),
    [](const ::testing::TestParamInfo<SteerCase>& i) { return std::string(i.param.name); });

}  // namespace

TEST(TiltSteering, TiltingLeftHalfwaySteersAboutMinusPointNineTwo) {
    ControlsScene s;
    s.frame();
    ButtonManager::perception = 1.0f;
    ButtonManager::sqr = 1.7f;
    MenuScript::setRul = 2;
    s.engine.input().acceleration = {-0.5f, -0.8f, 0.0f};
    s.frame();
    EXPECT_FLOAT_EQ(s.buttons->posTel, -0.5f);
    EXPECT_NEAR(ButtonManager::angleSlider, -3.0f * std::pow(0.5f, 1.7f), 1e-4f);  // about -0.92

    s.engine.input().acceleration = {0.2f, -0.9f, 0.0f};
    s.frame();  // recomputed every frame
    EXPECT_NEAR(ButtonManager::angleSlider, 3.0f * std::pow(0.2f, 1.7f), 1e-4f);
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
