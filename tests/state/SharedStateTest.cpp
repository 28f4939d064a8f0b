// One copy of every shared field, and a reset to the values a fresh process starts with.
#include <gtest/gtest.h>

#include <memory>

#include "camera/CamMove.h"
#include "garage/Garage.h"
#include "menu/BlackImage.h"
#include "menu/MenuScript.h"
#include "race/Scenario.h"
#include "state/SharedState.h"
#include "vehicle/ButtonManager.h"
#include "vehicle/CarMove.h"

namespace {

void dirtyEverything() {
    BlackImage::black = true;
    ButtonManager::buttonOk = true;
    ButtonManager::currentLvl = -0.7f;
    ButtonManager::currentStop = 1.0f;
    ButtonManager::speedCar = 31.0f;
    ButtonManager::angleSlider = 0.4f;
    ButtonManager::sqr = 1.7f;
    ButtonManager::perception = 2.0f;
    ButtonManager::tormoz = true;
    CamMove::premButton = false;
    CamMove::posCam = {1, 2, 3};
    CamMove::rotCam = {10, 20, 30};
    CamMove::premPlayer = true;
    CamMove::allTime = 9.0f;
    CamMove::curMode = 3;
    CamMove::highCam = 1.8f;
    CamMove::garMode = true;
    CarMove::maxAccel = 900.0f;
    Garage::numCarGame = 4;
    Garage::btn = true;
    Garage::premCreate = true;
    MenuScript::lng = 1;
    MenuScript::numTarrain = 5;
    MenuScript::soundUp = false;
    MenuScript::soundDown = true;
    MenuScript::quality = 3;
    MenuScript::setRul = 2;
    Scenario::resist = -0.05f;
    Scenario::plColor = {1, 1, 1, 0.1f};
    Scenario::realTime = 12.5f;
    Scenario::premSec = true;
    Scenario::res = 12.5f;
    Scenario::timeStartText = 3.0f;
    Scenario::premText = true;
    Scenario::message = "Problem?";
    Scenario::rasingOn = true;
    Scenario::alphas = std::make_shared<sr::AlphaMap>(2, 2, 3);
    Scenario::pos = {0.5f, 0, 0.5f};
    Scenario::numTexturResist = 2;
    Scenario::xP = 7;
    Scenario::zP = 8;
}

}  // namespace

TEST(SharedState, ResetRestoresEveryClassInitialisationValue) {
    dirtyEverything();
    resetSharedState();

    EXPECT_FALSE(BlackImage::black);

    EXPECT_FALSE(ButtonManager::buttonOk);
    EXPECT_EQ(ButtonManager::currentLvl, 0.0f);
    EXPECT_EQ(ButtonManager::currentStop, 0.0f);
    EXPECT_EQ(ButtonManager::speedCar, 0.0f);
    EXPECT_EQ(ButtonManager::angleSlider, 0.0f);
    EXPECT_EQ(ButtonManager::sqr, 0.0f);
    EXPECT_EQ(ButtonManager::perception, 0.0f);
    EXPECT_FALSE(ButtonManager::tormoz);

    EXPECT_TRUE(CamMove::premButton) << "the one boolean that starts true besides the music fade-in";
    EXPECT_EQ(CamMove::posCam, sr::Vec3{});
    EXPECT_EQ(CamMove::rotCam, sr::Vec3{});
    EXPECT_FALSE(CamMove::premPlayer);
    EXPECT_EQ(CamMove::allTime, 0.0f);
    EXPECT_EQ(CamMove::curMode, 0);
    EXPECT_EQ(CamMove::highCam, 0.0f);
    EXPECT_FALSE(CamMove::garMode);

    EXPECT_EQ(CarMove::maxAccel, 0.0f);

    EXPECT_EQ(Garage::numCarGame, 0);
    EXPECT_FALSE(Garage::btn);
    EXPECT_FALSE(Garage::premCreate);

    EXPECT_EQ(MenuScript::lng, 0);
    EXPECT_EQ(MenuScript::numTarrain, 0) << "the first track until the race component restores it";
    EXPECT_TRUE(MenuScript::soundUp);
    EXPECT_FALSE(MenuScript::soundDown);
    EXPECT_EQ(MenuScript::quality, 0);
    EXPECT_EQ(MenuScript::setRul, 0);

    EXPECT_EQ(Scenario::resist, 0.0f);
    EXPECT_EQ(Scenario::plColor, sr::Color(0, 0, 0, 0));
    EXPECT_EQ(Scenario::realTime, 0.0f);
    EXPECT_FALSE(Scenario::premSec);
    EXPECT_EQ(Scenario::res, 0.0f);
    EXPECT_EQ(Scenario::timeStartText, 0.0f);
    EXPECT_FALSE(Scenario::premText);
    EXPECT_TRUE(Scenario::message.empty());
    EXPECT_FALSE(Scenario::rasingOn);
    EXPECT_EQ(Scenario::alphas, nullptr);
    EXPECT_EQ(Scenario::pos, sr::Vec3{});
    EXPECT_EQ(Scenario::numTexturResist, 0);
    EXPECT_EQ(Scenario::xP, 0);
    EXPECT_EQ(Scenario::zP, 0);
}
