#include "state/SharedState.h"

#include "camera/CamMove.h"
#include "garage/Garage.h"
#include "menu/BlackImage.h"
#include "menu/MenuScript.h"
#include "race/Scenario.h"
#include "vehicle/ButtonManager.h"
#include "vehicle/CarMove.h"

void resetSharedState() {
    BlackImage::black = false;

    ButtonManager::buttonOk = false;
    ButtonManager::currentLvl = 0.0f;
    ButtonManager::currentStop = 0.0f;
    ButtonManager::speedCar = 0.0f;
    ButtonManager::angleSlider = 0.0f;
    ButtonManager::sqr = 0.0f;
    ButtonManager::perception = 0.0f;
    ButtonManager::tormoz = false;

    CamMove::premButton = true;
    CamMove::posCam = {};
    CamMove::rotCam = {};
    CamMove::premPlayer = false;
    CamMove::allTime = 0.0f;
    CamMove::curMode = 0;
    CamMove::highCam = 0.0f;
    CamMove::garMode = false;

    CarMove::maxAccel = 0.0f;

    Garage::numCarGame = 0;
    Garage::btn = false;
    Garage::premCreate = false;

    MenuScript::lng = 0;
    MenuScript::numTarrain = 0;
    MenuScript::soundUp = true;
    MenuScript::soundDown = false;
    MenuScript::quality = 0;
    MenuScript::setRul = 0;

    Scenario::resist = 0.0f;
    Scenario::plColor = {};
    Scenario::realTime = 0.0f;
    Scenario::premSec = false;
    Scenario::res = 0.0f;
    Scenario::timeStartText = 0.0f;
    Scenario::premText = false;
    Scenario::message.clear();
    Scenario::rasingOn = false;
    Scenario::alphas.reset();
    Scenario::pos = {};
    Scenario::numTexturResist = 0;
    Scenario::xP = 0;
    Scenario::zP = 0;
}
