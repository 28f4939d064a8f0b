#include "content/garage/GarageScene.h"

#include "camera/CamMove.h"
#include "content/Sunlight.h"
#include "content/cars/CarTemplate.h"
#include "content/garage/GarageRoom.h"
#include "content/garage/GarageUi.h"
#include "garage/Garage.h"
#include "menu/BlackImage.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "race/Scenario.h"

namespace content::garage {

namespace {

sr::SceneObject* control(sr::Scene& scene, const char* name) {
    sr::SceneObject* o = scene.find(name);
    if (!o) sr::contentError("Garage", name, "no such race control in the scene; the garage leaves it as it is");
    return o;
}

}  // namespace

void assignGarageTemplates(Garage& g) {
    g.bottomGo = floorTile();
    g.wallGo = wall();
    g.lightGo = ceilingLamp();
    g.door = door();
    g.instr = toolBoard();
    g.bal = gasBottle(true);
    g.bal2 = gasBottle(false);
    g.stanok = machineTool();
    g.tual = toilet();
    g.table = table();
    g.rub = switchboard();
    g.car1 = carTemplate(1);
    g.car2 = carTemplate(2);
    g.car3 = carTemplate(3);
    g.car4 = carTemplate(4);
    g.car5 = carTemplate(5);
    g.car6 = carTemplate(6);
    g.man = driver();
}

Garage& buildGarage(sr::SceneObject& canvas, sr::SceneObject& scriptObject, CamMove& rig, Scenario& race) {
    sr::Scene& scene = scriptObject.scene();
    auto& g = scriptObject.add<Garage>();
    assignGarageTemplates(g);
    g.scriptObj = &scriptObject;
    g.cameraAll = &rig.object();
    g.cam = &rig.object();
    // The scene's sun, off in the garage, on for a run. It shines as the tracks'
    // own suns do, so whichever the renderer takes the light is the same.
    g.dirLight = &buildSun(scene, "Directional Light", nullptr, 50.0f, 35.0f, {1.0f, 0.96f, 0.88f, 1}, 1.1f);
    g.panelPedal = control(scene, "PedalPanel");
    g.speedPanel = control(scene, "SpeedDial");
    g.rotatePanel = control(scene, "SteeringSlider");
    g.buttonCam = control(scene, "CameraModeButton");
    // The fade image, where the scene has one by now; without it the garage's
    // changes happen unfaded (and say so once).
    for (BlackImage* fade : scene.componentsOfType<BlackImage>()) {
        g.blackIm = &fade->object();
        break;
    }
    buildGarageUi(canvas, g, race, scriptObject);
    return g;
}

}  // namespace content::garage
