#pragma once
// One of the six shipped cars on a real terrain with real physics, in the least
// race scene its controller needs ("ScriptObject" with the race and driver
// controls, "Main Camera" with the camera rig). The copy is placed as the garage
// places one: named "player", Garage::numCarGame set before its first frame.
//
// The controls are re-applied before every frame, so the driver controls' own
// frame tick cannot ramp them away: a test says what the driver does.
#include <cmath>
#include <memory>
#include <string>

#include "support/RaceScene.h"
#include "support/ScenarioSurfaceProbe.h"
#include "camera/CamMove.h"
#include "content/cars/CarSheets.h"
#include "content/cars/CarTemplate.h"
#include "garage/Garage.h"
#include "platform/Physics.h"
#include "platform/Terrain.h"
#include "vehicle/ButtonManager.h"
#include "vehicle/CarMove.h"

namespace carstest {

using namespace sr;

enum class Ground {
    Flat,     // level ground, no paint: the template's own grip
    Paved,    // level ground painted with the grip layer on a track with +0.15: +0.65 on every curve
    Slope10,  // a plane rising 10 degrees towards +z, no paint
};

constexpr float kSlopeDeg = 10.0f;

struct Controls {
    float lvl = 0.0f;    // ButtonManager::currentLvl
    float stop = 0.0f;   // ButtonManager::currentStop
    float angle = 0.0f;  // ButtonManager::angleSlider
};

struct CarWorld : racetest::RaceScene {
    SceneObject& camera = scene.create("Main Camera");
    CamMove& cam = camera.add<CamMove>();
    racetest::LogCapture log;
    const content::CarSheet& sheet;
    Terrain* terrain = nullptr;
    SceneObject* car = nullptr;
    Body* body = nullptr;
    CarMove* cm = nullptr;
    WheelCollider* wheels[4] = {};  // FL, FR, BL, BR
    Controls controls;

    static constexpr float kStep = 0.02f;  // one physics step per frame of this length

    // Car n dropped `drop` metres above where it rests, at the origin, facing +z.
    CarWorld(int n, Ground ground, float drop = 0.05f) : sheet(*content::carSheet(n)) {
        sr::setLogToStderr(false);
        buildGround(ground);
        Garage::numCarGame = n;
        // On the slope the car stands pitched with the ground, nose up.
        float pitch = slope_ ? -kSlopeDeg : 0.0f;
        float h = (content::carRestHeight(n) + drop) / std::cos(pitch * kDeg2Rad);
        car = scene.instantiate(content::carTemplate(n), {0.0f, h, 0.0f}, Quat::euler(pitch, 0.0f, 0.0f));
        car->setName("player");
        body = car->get<Body>();
        cm = car->get<CarMove>();
        const char* names[4] = {"player/wheels/FL", "player/wheels/FR", "player/wheels/BL", "player/wheels/BR"};
        for (int i = 0; i < 4; ++i)
            if (SceneObject* w = scene.find(names[i])) wheels[i] = w->get<WheelCollider>();
    }
    ~CarWorld() { sr::setLogToStderr(true); }

    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ButtonManager::currentLvl = controls.lvl;
            ButtonManager::currentStop = controls.stop;
            ButtonManager::angleSlider = controls.angle;
            ButtonManager::tormoz = controls.stop > 0.0f;
            engine.frame(kStep);
        }
    }
    void run(float seconds) { step(static_cast<int>(seconds / kStep + 0.5f)); }

    Vec3 position() const { return car->placement().position(); }
    float speed() const { return body->velocity().length(); }
    float upright() const { return car->placement().up().y; }  // 1 level, 0 on its side
    // Height of the origin above the ground under it.
    float heightAboveGround() const { return position().y - groundHeight(position().z); }
    float groundHeight(float z) const { return slope_ ? z * std::tan(kSlopeDeg * kDeg2Rad) : 0.0f; }

private:
    void buildGround(Ground g) {
        SceneObject& t = scene.create("terrain");
        terrain = &t.add<Terrain>();
        auto data = std::make_shared<TerrainData>();
        const int res = 33;
        data->setHeightmapResolution(res);
        slope_ = g == Ground::Slope10;
        if (slope_) {
            // z from -100 to 900 m rising at 10 degrees; a plane is exact on any grid.
            const float len = 1000.0f, rise = len * std::tan(kSlopeDeg * kDeg2Rad);
            data->size = {400.0f, rise, len};
            std::vector<float> h(res * res);
            for (int z = 0; z < res; ++z)
                for (int x = 0; x < res; ++x) h[z * res + x] = static_cast<float>(z) / (res - 1);
            data->setHeights(h);
            t.placement().setPosition({-200.0f, -100.0f * std::tan(kSlopeDeg * kDeg2Rad), -100.0f});
        } else {
            data->size = {2000.0f, 20.0f, 2000.0f};
            data->setHeights(std::vector<float>(res * res, 0.5f));
            t.placement().setPosition({-1000.0f, -10.0f, -1000.0f});  // the surface at y = 0
        }
        AlphaMap paint(16, 16, 3);
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 16; ++c) paint.set(r, c, g == Ground::Paved ? 2 : 0, 1.0f);
        data->setAlphamaps(paint);
        terrain->terrainData = data;
        if (g == Ground::Paved) {
            ScenarioSurfaceProbe::read(scenario, *terrain);
            Scenario::numTexturResist = 2;
            Scenario::resist = 0.15f;
        }
    }
    bool slope_ = false;
};

}  // namespace carstest
